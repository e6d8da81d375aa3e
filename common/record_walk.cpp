/*
 * Opens and closes the walk and takes the steps that the reader's buffer alone cannot answer.
 */
#include "common/record_walk.h"

void RecordWalk::Open(const ShortText& path, int32_t start) {
  reader_.Open(path);
  end_ = start;
  done_ = false;
  if (start != 0) reader_.SetPosition(start);
}

void RecordWalk::Close() {
  // Copied before the reader closes, since closing turns its Ok into OpenFailed.
  if (!done_) status_ = reader_.status();
  done_ = true;
  reader_.Close();
}

bool RecordWalk::NextAsked(PlayRecord* record) {
  if (done_) return false;
  // Position before Size, in this order: the end test of every record.
  int32_t position = reader_.Position();
  // On a failed reader both calls give -1, so the walk ends without a read.
  const uint8_t* bytes = position == reader_.Size() ? nullptr : reader_.TakeRecord();
  if (bytes == nullptr) {
    done_ = true;
    status_ = reader_.status();
    return false;
  }
  Take(record, position, bytes);
  return true;
}
