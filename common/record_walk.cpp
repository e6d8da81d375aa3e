#include "common/record_walk.h"

#include <optional>

RecordWalk::RecordWalk(PlayLogReader& reader, int32_t start) : reader_(reader), end_(start) {
  if (start != 0) reader_.SetPosition(start);
}

bool RecordWalk::Next(PlayRecord* record) {
  if (done_) return false;
  // Position before Size, in this order: the end test of every record.
  int32_t position = reader_.Position();
  bool at_end = position == reader_.Size();
  PackedDateTime stamp = 0;
  std::optional<ShortText> title;
  if (!at_end) {
    stamp = reader_.ReadStamp();
    title = reader_.ReadTitle();
  }
  if (at_end || reader_.status() != StreamStatus::Ok) {
    done_ = true;
    status_ = reader_.status();
    return false;
  }
  title_ = title.value_or(ShortText());
  record->offset = position;
  record->stamp = stamp;
  record->title = title_.view();
  end_ = record->end();
  return true;
}
