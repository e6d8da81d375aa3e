#include "export/since_mark.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/export/exported.h"

namespace {

// Keeps the titles of what it is handed.
class Titles : public ExportFormat {
 public:
  void Add(const Play& play) override { seen.emplace_back(play.stored_title); }
  std::vector<std::string> seen;
};

// Listens a to f; b, c and d share a second, as records of the same stamp do.
const std::vector<Play> kListens = {PlayOf("a", 0, 100), PlayOf("b", 0, 102), PlayOf("c", 0, 102),
                                    PlayOf("d", 0, 102), PlayOf("e", 0, 104), PlayOf("f", 0, 106)};

TEST(SinceMarkTest, HandsOnTheListensAfterTheMarkOnly) {
  struct Case {
    const char* name;
    ListenMark mark;
    std::vector<std::string> after;
    ListenMark last;
  };
  const Case kCases[] = {
      {"no listen yet", ListenMark(), {"a", "b", "c", "d", "e", "f"}, {true, 106, 1}},
      {"the first", {true, 100, 1}, {"b", "c", "d", "e", "f"}, {true, 106, 1}},
      {"the first of a second", {true, 102, 1}, {"c", "d", "e", "f"}, {true, 106, 1}},
      {"the second of a second", {true, 102, 2}, {"d", "e", "f"}, {true, 106, 1}},
      {"the last of a second", {true, 102, 3}, {"e", "f"}, {true, 106, 1}},
      {"a second between listens", {true, 103, 1}, {"e", "f"}, {true, 106, 1}},
      {"before them all", {true, 50, 1}, {"a", "b", "c", "d", "e", "f"}, {true, 106, 1}},
      {"the last", {true, 106, 1}, {}, {true, 106, 1}},
      {"after them all", {true, 200, 4}, {}, {true, 200, 4}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Titles titles;
    SinceMark since(titles, c.mark);
    for (const Play& listen : kListens) since.Add(listen);
    EXPECT_EQ(titles.seen, c.after);
    EXPECT_EQ(since.last(), c.last);
  }
}

// Exports that end in the middle of a second: the next one sends the rest of
// that second, and no listen twice.
TEST(SinceMarkTest, ExportsOneAfterAnotherSendEachListenOnce) {
  std::vector<std::string> sent;
  ListenMark mark;
  for (size_t known : {2u, 3u, 3u, 6u}) {
    Titles titles;
    SinceMark since(titles, mark);
    for (size_t i = 0; i < known; ++i) since.Add(kListens[i]);
    sent.insert(sent.end(), titles.seen.begin(), titles.seen.end());
    mark = since.last();
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(mark, (ListenMark{true, 106, 1}));
}

}  // namespace
