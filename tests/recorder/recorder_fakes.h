// Fakes of the recorder's seams: a player window and title sources that play
// a script or answer alike, code pages given as a byte map, error lines kept
// and a stop event that plays scripted outcomes.
#ifndef PLOG_TESTS_RECORDER_RECORDER_FAKES_H_
#define PLOG_TESTS_RECORDER_RECORDER_FAKES_H_

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recorder/code_page.h"
#include "recorder/error_lines.h"
#include "recorder/play_log_lock.h"
#include "recorder/player_window.h"
#include "recorder/stop_event.h"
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

// Gives the same answer at every read, until `state` is changed, the title
// stored and shown alike, and `players` as the players it saw; counts the
// reads.
class SteadySource : public TitleSource {
 public:
  SteadySource(PlayerState state, const char* title = "t") : state(state), title_(title) {}
  PlayerState Read(PlayerTitle* title) override {
    ++reads;
    *title = PlayerTitle();
    if (state == PlayerState::Found) {
      title->stored = title_;
      title->shown.Assign(title_);
    }
    return state;
  }
  void AddPlayers(PlayersNow* seen) override {
    seen->insert(seen->end(), players.begin(), players.end());
  }
  PlayerState state;
  int reads = 0;
  PlayersNow players;

 private:
  const char* title_;
};

// Keeps each line, with the code in brackets where there is one.
class KeptLines : public ErrorLines {
 public:
  void Write(std::string_view text, uint32_t error_code) override {
    lines.push_back(std::string(text) +
                    (error_code != 0 ? " [" + std::to_string(error_code) + "]" : ""));
  }
  std::vector<std::string> lines;
};

// Plays scripted outcomes and records every call, with the handle it got.
// Handles are numbered from 1 in the order they are given out.
class FakeStopEvent : public StopEvent {
 public:
  std::deque<bool> opens;             // default once used up: no recorder running
  std::deque<CreateOutcome> creates;  // default: Created
  std::deque<WaitOutcome> waits;      // default: Signalled
  std::vector<std::string> calls;

  bool Open(EventHandle* event) override {
    bool opened = Next(opens, false);
    if (opened) event->value = ++handles_;
    calls.push_back(opened ? "open " + std::to_string(handles_) : "open none");
    return opened;
  }
  void Signal(EventHandle event) override { Record("signal", event); }
  CreateOutcome Create(EventHandle* event) override {
    CreateOutcome outcome = Next(creates, CreateOutcome::Created);
    if (outcome != CreateOutcome::Failed) event->value = ++handles_;
    calls.push_back(outcome == CreateOutcome::Created         ? "create " + std::to_string(handles_)
                    : outcome == CreateOutcome::AlreadyExists ? "exists " + std::to_string(handles_)
                                                              : "create failed");
    return outcome;
  }
  WaitOutcome Wait(EventHandle event, int timeout_ms) override {
    Record("wait " + std::to_string(timeout_ms), event);
    return Next(waits, WaitOutcome::Signalled);
  }
  void Close(EventHandle event) override { Record("close", event); }
  void InstallControlHandler(EventHandle event) override { Record("install", event); }
  void RemoveControlHandler() override { calls.push_back("remove"); }
  void Sleep(int milliseconds) override {
    calls.push_back("sleep " + std::to_string(milliseconds));
  }

 private:
  template <typename T>
  static T Next(std::deque<T>& script, T otherwise) {
    if (script.empty()) return otherwise;
    T next = script.front();
    script.pop_front();
    return next;
  }
  void Record(const std::string& what, EventHandle event) {
    calls.push_back(what + " " + std::to_string(event.value));
  }
  intptr_t handles_ = 0;
};

// Plays scripted outcomes of taking the log's lock; where `calls` is set,
// records each call there, beside the stop event's.
class ScriptedLogLock : public PlayLogLock {
 public:
  std::deque<LogLock> takes;  // default once used up: Held
  std::vector<std::string>* calls = nullptr;

  LogLock Take(const ShortText& path) override {
    LogLock outcome = LogLock::Held;
    if (!takes.empty()) {
      outcome = takes.front();
      takes.pop_front();
    }
    if (calls != nullptr) {
      calls->push_back("lock " + std::string(path.view()) +
                       (outcome == LogLock::Held            ? " held"
                        : outcome == LogLock::HeldByAnother ? " taken"
                                                            : " unlocked"));
    }
    return outcome;
  }
  void Release() override {
    if (calls != nullptr) calls->push_back("release");
  }
};

#endif  // PLOG_TESTS_RECORDER_RECORDER_FAKES_H_
