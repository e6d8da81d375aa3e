// Fakes of the recorder's seams: a player window and a title source that play
// a script, and code pages given as a byte map.
#ifndef PLOG_TESTS_RECORDER_RECORDER_FAKES_H_
#define PLOG_TESTS_RECORDER_RECORDER_FAKES_H_

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recorder/code_page.h"
#include "recorder/player_window.h"
#include "recorder/title_source.h"

// Each read gives the next window text of the script; none stands for no
// window. Reads past the script's end fail the test.
class ScriptedWindow : public PlayerWindow {
 public:
  explicit ScriptedWindow(std::vector<std::optional<std::string>> texts) : texts_(texts) {}
  bool ReadText(ShortText* text) override {
    *text = ShortText();
    if (reads_ >= texts_.size()) {
      ADD_FAILURE() << "window read beyond the script";
      return false;
    }
    const std::optional<std::string>& next = texts_[reads_++];
    if (next) text->Assign(*next);
    return next.has_value();
  }
  size_t reads() const { return reads_; }

 private:
  std::vector<std::optional<std::string>> texts_;
  size_t reads_ = 0;
};

// Maps the bytes listed and leaves every other byte as it is.
class MappedCodePage : public CodePage {
 public:
  explicit MappedCodePage(std::map<char, char> map = {}) : map_(map) {}
  void AnsiToOem(ShortText* text) override {
    ++calls_;
    char* bytes = text->mutable_data();
    for (size_t i = 0; i < text->size(); ++i) {
      auto it = map_.find(bytes[i]);
      if (it != map_.end()) bytes[i] = it->second;
    }
  }
  int calls() const { return calls_; }

 private:
  std::map<char, char> map_;
  int calls_ = 0;
};

// Each call gives the next title of the script.
class ScriptedTitles : public TitleSource {
 public:
  explicit ScriptedTitles(std::vector<std::string> titles) : titles_(titles) {}
  ShortText CurrentTitle() override {
    if (next_ >= titles_.size()) {
      ADD_FAILURE() << "title asked beyond the script";
      return ShortText();
    }
    return ShortText(titles_[next_++]);
  }

 private:
  std::vector<std::string> titles_;
  size_t next_ = 0;
};

#endif  // PLOG_TESTS_RECORDER_RECORDER_FAKES_H_
