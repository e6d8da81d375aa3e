// The stage of a run with --since-mark: hands on only the listens after the
// one a mark records (export/listen_mark.h), and keeps the mark of the last
// listen it handed on. Listens come in time order; one earlier than the
// mark's (a clock set back before it was recorded) counts as before it.
#ifndef PLOG_EXPORT_SINCE_MARK_H_
#define PLOG_EXPORT_SINCE_MARK_H_

#include <cstdint>

#include "export/export_format.h"
#include "export/listen_mark.h"

class SinceMark : public ExportFormat {
 public:
  SinceMark(ExportFormat& next, const ListenMark& mark) : next_(next), mark_(mark), last_(mark) {}

  void Begin() override { next_.Begin(); }
  void Add(const Play& play) override;
  void End() override { next_.End(); }

  // The mark of the last listen handed on; the mark it began with when none was.
  const ListenMark& last() const { return last_; }

 private:
  ExportFormat& next_;
  const ListenMark mark_;
  ListenMark last_;
  int64_t second_ = -1;  // the Unix time of the listens counted in `in_second_`
  int64_t in_second_ = 0;
};

#endif  // PLOG_EXPORT_SINCE_MARK_H_
