/*
 * Checks how the plays of several inputs merge into one history in time order, with a listen that
 * two inputs hold given once. Each case builds its inputs with Log or Listens; History adds them
 * all, reads to the end and writes a line a play, so one string compare covers order, times, facts
 * taken over and gaps. The gap to the next play is counted within the play's own input, not in the
 * merged history.
 */
#include "export/merged_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/listen_play_source.h"

namespace {

// A play of `stored` at the UTC second `utc`, local time the same;
// `played_ms` where a listen log told it.
ListenPlay At(int64_t utc, const std::string& stored, int64_t played_ms = -1) {
  ListenPlay play;
  play.utc_time = utc;
  play.local_time = utc;
  play.stored_title = stored;
  play.played_ms = played_ms;
  return play;
}

// The history of `inputs`, a play a line: "time title", its time played
// where known, and its seconds to the next play of its input.
std::string History(std::vector<InputPlays> inputs) {
  // Each source sits behind its own pointer so that it keeps its address while the vector grows;
  // the history is read only after all are added.
  std::vector<std::unique_ptr<ListenPlaySource>> sources;
  MergedHistory history;
  for (InputPlays& input : inputs) {
    sources.push_back(std::make_unique<ListenPlaySource>(input.plays));
    history.Add(*sources.back(), input.listen_log);
  }
  std::string text;
  const HistoryPlay* play;
  while (history.Next(&play)) {
    text += std::to_string(play->play.utc_time) + " " + play->play.stored_title;
    // -1 stands for a time played that no input told and leaves the words out; a known 0 would
    // still be written.
    if (play->play.played_ms >= 0) text += " played " + std::to_string(play->play.played_ms);
    text += " next " + std::to_string(play->seconds_to_next) + "\n";
  }
  return text;
}

InputPlays Input(bool listen_log, const std::vector<ListenPlay>& plays) {
  InputPlays input{listen_log, {}};
  for (const ListenPlay& play : plays) input.plays.Add(play);
  return input;
}
InputPlays Log(const std::vector<ListenPlay>& plays) { return Input(false, plays); }
InputPlays Listens(const std::vector<ListenPlay>& plays) { return Input(true, plays); }

TEST(MergedHistoryTest, EachListenOnceInTimeOrder) {
  struct Case {
    const char* name;
    std::vector<InputPlays> inputs;
    const char* history;
  };
  // Z at 103 has next 2, counted to the A at 105 that was itself merged into the one at 100. In
  // the last case C's follower in its own input is A, so its gap is 100 - 300 = -200, although C
  // ends up last.
  const Case kCases[] = {
      {"a record and its listen: the earlier time, the listen's facts",
       {Log({At(100, "A - a"), At(400, "B - b")}), Listens({At(101, "A - a", 5000)})},
       "100 A - a played 5000 next 300\n400 B - b next -1\n"},
      {"the listen first: its time stays",
       {Log({At(101, "A - a")}), Listens({At(100, "A - a", 5000)})},
       "100 A - a played 5000 next -1\n"},
      {"the same artist and title 9 s apart in two logs",
       {Log({At(100, "A - a")}), Log({At(109, "A - a")})},
       "100 A - a next -1\n"},
      {"10 s apart: two listens",
       {Log({At(100, "A - a")}), Log({At(110, "A - a")})},
       "100 A - a next -1\n110 A - a next -1\n"},
      {"two plays of one input are two listens",
       {Log({At(100, "A - a"), At(101, "A - a")})},
       "100 A - a next 1\n101 A - a next -1\n"},
      {"held back past a play of another title",
       {Log({At(100, "A - a")}), Log({At(103, "Z - z"), At(105, "A - a")})},
       "100 A - a next -1\n103 Z - z next 2\n"},
      {"three inputs, one listen",
       {Log({At(100, "A - a")}), Log({At(102, "A - a")}), Log({At(104, "A - a")})},
       "100 A - a next -1\n"},
      {"equal times keep the order of their inputs",
       {Log({At(200, "C - c")}), Log({At(200, "B - b")})},
       "200 C - c next -1\n200 B - b next -1\n"},
      {"an input out of order, sorted stably; the next by its own order",
       {Log({At(300, "C - c"), At(100, "A - a"), At(100, "B - b")}), Log({At(200, "Z - z")})},
       "100 A - a next 0\n100 B - b next -1\n200 Z - z next -1\n300 C - c next -200\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(History(c.inputs), c.history);
  }
}

}  // namespace
