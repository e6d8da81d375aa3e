/*
 * Keeps one flag for each condition and writes a line only when that flag flips, taking the
 * starting or the ending text from a table indexed by the condition's number.
 */
#include "recorder/condition_report.h"

#include <string>

namespace {

struct Texts {
  const char* starts;  // "%" stands for the file's name
  const char* ends;
};

// In the order of Condition.
constexpr Texts kTexts[] = {
    {"plogd: no X display can be reached; player windows are not seen",
     "plogd: the X display is reached again"},
    {"plogd: no session bus can be reached; MPRIS players are not seen",
     "plogd: the session bus is reached again"},
    {"plogd: no player found yet", "plogd: a player is found"},
    {"plogd: cannot write the now-playing file %",
     "plogd: the now-playing file % is written again"},
    {"plogd: cannot append to the play log %", "plogd: the play log % is appended to again"},
    {"plogd: cannot append to the listen log %", "plogd: the listen log % is appended to again"},
};

}  // namespace

void ConditionReport::Set(Condition condition, bool holds, const ShortText& name,
                          uint32_t error_code) {
  int index = static_cast<int>(condition);
  // The flags begin as false, so a condition first reported as not holding writes nothing.
  if (holds_[index] == holds) return;
  holds_[index] = holds;
  std::string text = holds ? kTexts[index].starts : kTexts[index].ends;
  size_t mark = text.find('%');
  // A text without the mark concerns no file, and its line carries no error code.
  if (mark == std::string::npos) {
    lines_.Write(text, 0);
    return;
  }
  text.replace(mark, 1, name.view());
  // A short write or a record that could not be placed has no system's code.
  if (holds && error_code == 0) text += ": the system gave no reason";
  // The end of a condition has no failure to explain, so a code passed with it is dropped.
  lines_.Write(text, holds ? error_code : 0);
}
