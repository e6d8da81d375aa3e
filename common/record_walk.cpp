#include "common/record_walk.h"

RecordWalk::RecordWalk(PlayLogReader& reader, int32_t start) : reader_(reader), end_(start) {
  if (start != 0) reader_.SetPosition(start);
}

bool RecordWalk::NextAsked(PlayRecord* record) {
  if (done_) return false;
  // Position before Size, in this order: the end test of every record.
  int32_t position = reader_.Position();
  const uint8_t* bytes = position == reader_.Size() ? nullptr : reader_.TakeRecord();
  if (bytes == nullptr) {
    done_ = true;
    status_ = reader_.status();
    return false;
  }
  Fill(record, position, bytes);
  return true;
}
