// ListenSink: where the listen rules put the lines they make: the listen log
// in the recorder, a list in the tests.
#ifndef PLOG_RECORDER_LISTEN_SINK_H_
#define PLOG_RECORDER_LISTEN_SINK_H_

#include "common/listen_event.h"

class ListenSink {
 public:
  virtual ~ListenSink() = default;
  // Takes one line. A sink that cannot keep it keeps its own status; the
  // rules go on as if it had been written.
  virtual void Write(const ListenEvent& event) = 0;
};

#endif  // PLOG_RECORDER_LISTEN_SINK_H_
