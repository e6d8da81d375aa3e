// The stand-in MPRIS player (tools/stand_in_mpris_player_posix.cpp) on the
// test's own session bus: each Show is one input line, taken once the bus
// shows it, so that what the test asks for next sees the new state.
#ifndef PLOG_TESTS_SUPPORT_STAND_IN_MPRIS_PLAYER_POSIX_H_
#define PLOG_TESTS_SUPPORT_STAND_IN_MPRIS_PLAYER_POSIX_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/private_session_bus_posix.h"
#include "tests/support/program_run.h"

class StandInMprisPlayer {
 public:
  StandInMprisPlayer(PrivateSessionBus& bus, std::string name)
      : bus_(bus),
        name_(std::move(name)),
        program_(StartProgram("stand_in_mpris_player", {"--name", name_})) {
    EXPECT_NE(program_, nullptr) << "the stand-in MPRIS player did not start";
  }

  // Status "Playing", "Paused" or "Stopped"; an empty title: no xesam:title;
  // no artists: no xesam:artist. Joins the bus if it has left it.
  void Show(const std::string& status, const std::string& title,
            const std::vector<std::string>& artists = {}) {
    std::string line = status + "\t" + title;
    for (const std::string& artist : artists) line += "\t" + artist;
    ++lines_;
    if (program_ && program_->WriteInput(line + "\n")) {
      EXPECT_TRUE(bus_.AwaitLine(name_, lines_)) << name_ << " did not take: " << line;
    }
  }
  // Gives up the bus name, as a player that is closed.
  void Leave() {
    ++lines_;
    if (program_ && program_->WriteInput("\n")) {
      EXPECT_TRUE(bus_.AwaitPlayer(name_, false)) << name_ << " did not leave the bus";
    }
  }
  long Id() const { return program_ ? program_->Id() : -1; }

 private:
  PrivateSessionBus& bus_;
  std::string name_;
  std::unique_ptr<RunningProgram> program_;
  int lines_ = 0;
};

#endif  // PLOG_TESTS_SUPPORT_STAND_IN_MPRIS_PLAYER_POSIX_H_
