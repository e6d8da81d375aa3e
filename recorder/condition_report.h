// ConditionReport: tells the user, in one line, when a condition that keeps
// the recorder from its work starts and, in another, when it ends; never
// again while it lasts. A normal run tells nothing.
//
// The lines go to an ErrorLines (error_lines.h).
#ifndef PLOG_RECORDER_CONDITION_REPORT_H_
#define PLOG_RECORDER_CONDITION_REPORT_H_

#include <cstdint>

#include "common/short_text.h"
#include "recorder/error_lines.h"

enum class Condition {
  NoDisplay,              // no X display can be reached
  NoSessionBus,           // no session bus can be reached
  NoPlayer,               // no player found since the start
  NowPlayingUnwritable,   // the now-playing file cannot be written
  PlayLogUnappendable,    // the play log cannot be appended to
  ListenLogUnappendable,  // the listen log cannot be appended to
};

class ConditionReport {
 public:
  // `lines` must outlive the report.
  explicit ConditionReport(ErrorLines& lines) : lines_(lines) {}

  // Tells a change of `condition`; nothing where it stays as it was. `name`
  // and `error_code`: the file and the system's code, for the two conditions
  // of files.
  void Set(Condition condition, bool holds, const ShortText& name = ShortText(),
           uint32_t error_code = 0);

 private:
  static constexpr int kConditions = 6;
  ErrorLines& lines_;
  bool holds_[kConditions] = {};
};

#endif  // PLOG_RECORDER_CONDITION_REPORT_H_
