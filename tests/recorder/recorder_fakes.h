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

// Each read gives the next window text of the script, in the ANSI code page
// and, where given, as shown; none stands for no window. Reads past the
// script's end fail the test.
class ScriptedWindow : public PlayerWindow {
 public:
  explicit ScriptedWindow(std::vector<std::optional<std::string>> texts,
                          std::vector<std::string> shown = {})
      : texts_(texts), shown_(shown) {}
  PlayerState ReadText(ShortText* ansi, ShownText* shown) override {
    *ansi = ShortText();
    *shown = ShownText();
    if (reads_ >= texts_.size()) {
      ADD_FAILURE() << "window read beyond the script";
      return PlayerState::NotFound;
    }
    if (reads_ < shown_.size()) shown->Assign(shown_[reads_]);
    const std::optional<std::string>& next = texts_[reads_++];
    if (!next) return PlayerState::NotFound;
    ansi->Assign(*next);
    return PlayerState::Found;
  }
  size_t reads() const { return reads_; }

 private:
  std::vector<std::optional<std::string>> texts_;
  std::vector<std::string> shown_;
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
  // Arguments pass as they are, as on Linux.
  ShownText ArgumentToUtf8(const ShortText& argument) override {
    return ShownText(argument.view());
  }
  // File names read as on Linux.
  size_t LastNameStart(std::string_view name) override {
    size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
  }
  bool SameEntryName(std::string_view a, std::string_view b) override { return a == b; }
  int calls() const { return calls_; }

 private:
  std::map<char, char> map_;
  int calls_ = 0;
};

// Each call gives the next title of the script, stored and, where given,
// shown.
class ScriptedTitles : public TitleSource {
 public:
  explicit ScriptedTitles(std::vector<std::string> titles, std::vector<std::string> shown = {})
      : titles_(titles), shown_(shown) {}
  PlayerState Read(PlayerTitle* title) override {
    *title = PlayerTitle();
    if (next_ >= titles_.size()) {
      ADD_FAILURE() << "title asked beyond the script";
      return PlayerState::NotFound;
    }
    if (next_ < shown_.size()) title->shown.Assign(shown_[next_]);
    title->stored = ShortText(titles_[next_++]);
    return PlayerState::Found;
  }
  size_t reads() const { return next_; }

 private:
  std::vector<std::string> titles_;
  std::vector<std::string> shown_;
  size_t next_ = 0;
};

#endif  // PLOG_TESTS_RECORDER_RECORDER_FAKES_H_
