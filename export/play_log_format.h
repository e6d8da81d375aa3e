// The history as a play log (common/play_log.h), which plogds ranks as it
// ranks the recorder's own: one record a listen, its stamp the listen's local
// time and its title the stored bytes, in the OEM code page.
//
// Nothing in a play log tells that plogx wrote it, so an existing file is
// replaced only when it is empty (export_run.h).
#ifndef PLOG_EXPORT_PLAY_LOG_FORMAT_H_
#define PLOG_EXPORT_PLAY_LOG_FORMAT_H_

#include "export/export_format.h"

class PlayLogFormat : public ExportFormat {
 public:
  explicit PlayLogFormat(OutputBuffer& out) : out_(out) {}

  void Add(const Play& play) override;

 private:
  OutputBuffer& out_;
};

#endif  // PLOG_EXPORT_PLAY_LOG_FORMAT_H_
