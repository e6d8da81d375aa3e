/*
 * Checks how the recorder's command line is read: whether a word is the stop command, and how a
 * word list, without the program's name, fills six arguments by position. File names carry an
 * openable flag beside their text while the title texts are plain, so a word that is too long
 * fares differently in each.
 */
#include "recorder/recorder_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IsStopCommandTest, TakesExactlySlashU) {
  EXPECT_TRUE(IsStopCommand("/U"));
  EXPECT_TRUE(IsStopCommand("/u"));
  // Near misses matter because a word that is not the stop command is read as a now-playing file
  // name.
  for (const char* other : {"-U", "/UU", "/U ", "U", "/", "\\U", "/x"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(IsStopCommand(other));
  }
}

TEST(RecorderArgumentsTest, MissingArgumentsReadAsEmpty) {
  RecorderArguments arguments = RecorderArgumentsFromWords({"np.txt"});
  EXPECT_EQ(arguments.now_playing.text, ShortText("np.txt"));
  EXPECT_TRUE(arguments.now_playing.openable);
  EXPECT_TRUE(arguments.before_title.empty());
  EXPECT_TRUE(arguments.after_title.empty());
  EXPECT_TRUE(arguments.no_title_line.empty());
  EXPECT_TRUE(arguments.play_log.text.empty());
  EXPECT_TRUE(arguments.listen_log.text.empty());
}

TEST(RecorderArgumentsTest, TakesTheSixArgumentsInOrder) {
  // The seventh word has no place and must not disturb the six before it.
  RecorderArguments arguments =
      RecorderArgumentsFromWords({"np.txt", "<", ">", "idle", "play.log", "listen.log", "ignored"});
  EXPECT_EQ(arguments.now_playing.text, ShortText("np.txt"));
  EXPECT_EQ(arguments.before_title, ShortText("<"));
  EXPECT_EQ(arguments.after_title, ShortText(">"));
  EXPECT_EQ(arguments.no_title_line, ShortText("idle"));
  EXPECT_EQ(arguments.play_log.text, ShortText("play.log"));
  EXPECT_TRUE(arguments.play_log.openable);
  EXPECT_EQ(arguments.listen_log.text, ShortText("listen.log"));
  EXPECT_TRUE(arguments.listen_log.openable);
}

TEST(RecorderArgumentsTest, TooLongFileNamesCannotBeOpenedAndTextsAreCut) {
  const std::string longest(255, 'n');
  const std::string too_long(256, 'n');
  // Empty words keep the places of the three texts, so the last two still land in the logs.
  RecorderArguments fitting = RecorderArgumentsFromWords({longest, "", "", "", longest, longest});
  EXPECT_TRUE(fitting.now_playing.openable);
  EXPECT_EQ(fitting.now_playing.text, ShortText(longest));
  EXPECT_TRUE(fitting.play_log.openable);
  EXPECT_TRUE(fitting.listen_log.openable);

  // One byte over 255 is enough: a file name becomes empty and not openable, since a cut name
  // would mean another file, while texts of 300, 256 and 999 bytes each keep their first 255.
  RecorderArguments cut =
      RecorderArgumentsFromWords({too_long, std::string(300, 'b'), std::string(256, 'a'),
                                  std::string(999, 'i'), too_long, too_long});
  EXPECT_FALSE(cut.now_playing.openable);
  EXPECT_TRUE(cut.now_playing.text.empty());
  EXPECT_FALSE(cut.play_log.openable);
  EXPECT_FALSE(cut.listen_log.openable);
  EXPECT_TRUE(cut.listen_log.text.empty());
  EXPECT_EQ(cut.before_title, ShortText(std::string(255, 'b')));
  EXPECT_EQ(cut.after_title, ShortText(std::string(255, 'a')));
  EXPECT_EQ(cut.no_title_line, ShortText(std::string(255, 'i')));
}

}  // namespace
