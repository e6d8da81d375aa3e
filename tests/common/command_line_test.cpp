/*
 * Feeds whole command lines to SplitCommandLine and compares the words it returns, in order. One
 * table covers separators, quotes and lines without words; a separate test covers length.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLineTest, SplitsByTheWordRule) {
  struct Case {
    const char* name;
    std::string line;
    Words words;
  };
  // The control byte case is cut into pieces because a hex escape takes every hex digit after it:
  // "\x01a" would be one escape, not a byte and a letter. Quotes never reach the words, and a pair
  // with nothing between them adds no empty word.
  const Case kCases[] = {
      {"blanks", "plogds a b", {"plogds", "a", "b"}},
      {"every control byte separates",
       "p\x01"
       "a\x09"
       "b\x0A"
       "c\x1F"
       "d\x20"
       "e",
       {"p", "a", "b", "c", "d", "e"}},
      {"runs of separators", "  p \t\t a  ", {"p", "a"}},
      {"high bytes are ordinary", "p \x80\xFF", {"p", "\x80\xFF"}},
      {"quoted stretch keeps blanks", "p \"a b\" c", {"p", "a b", "c"}},
      {"quoted stretch runs to the end", "p \"a b", {"p", "a b"}},
      {"touching stretches form one word", "p a\"b c\"d\"e\"", {"p", "ab cde"}},
      {"empty stretch inside a word", "p a\"\"b", {"p", "ab"}},
      {"quote pair where a word begins is skipped", "p \"\" log", {"p", "log"}},
      {"quote pair then a word", "p \"\"log", {"p", "log"}},
      {"two quote pairs", "p \"\"\"\" x", {"p", "x"}},
      {"quote as the very last byte", "p a \"", {"p", "a"}},
      {"quote pair and a last quote", "p \"\"\"", {"p"}},
      {"quote closing a word at the end", "p a\"", {"p", "a"}},
      {"quoted separator alone", "p \" \"", {"p", " "}},
      {"empty line", "", {}},
      {"only separators", " \t ", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitCommandLine(c.line.c_str()), c.words);
  }
}

// A word of 300 characters must come back uncut, with its neighbours still separate.
TEST(SplitCommandLineTest, KeepsLongWordsWhole) {
  std::string long_word(300, 'x');
  EXPECT_EQ(SplitCommandLine(("p " + long_word + " y").c_str()), (Words{"p", long_word, "y"}));
}

}  // namespace
