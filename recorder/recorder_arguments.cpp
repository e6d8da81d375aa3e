/*
 * Turns the words after the program's name into the recorder's arguments by position and
 * recognises the stop command.
 */
#include "recorder/recorder_arguments.h"

namespace {

// Counts from 1, as the header's argument numbers do; kMissing is static so that the returned
// reference outlives the call.
const std::string& Word(const std::vector<std::string>& words, size_t number) {
  static const std::string kMissing;
  return number <= words.size() ? words[number - 1] : kMissing;
}

FileName FileNameFromWord(const std::string& word) {
  FileName name;
  name.openable = word.size() <= ShortText::kMaxLength;
  // A 256-byte name leaves the text empty, so only openable tells it from a missing word.
  if (name.openable) name.text = ShortText(word);
  return name;
}

}  // namespace

bool IsStopCommand(const std::string& word) { return word == "/U" || word == "/u"; }

RecorderArguments RecorderArgumentsFromWords(const std::vector<std::string>& words) {
  RecorderArguments arguments;
  arguments.now_playing = FileNameFromWord(Word(words, 1));
  arguments.before_title = ShortText(Word(words, 2));
  arguments.after_title = ShortText(Word(words, 3));
  arguments.no_title_line = ShortText(Word(words, 4));
  arguments.play_log = FileNameFromWord(Word(words, 5));
  arguments.listen_log = FileNameFromWord(Word(words, 6));
  return arguments;
}
