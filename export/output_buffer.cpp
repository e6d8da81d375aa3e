/*
 * Passes the gathered bytes on in one write and keeps the error code of the first that fails.
 */
#include "export/output_buffer.h"

void OutputBuffer::Flush() {
  if (ok_ && !text_.empty()) {
    IoResult written = sink_.WriteAll(text_);
    if (!written.ok) {
      ok_ = false;
      error_code_ = written.error_code;
    }
  }
  // Emptied after a failure too, so an export that goes on appending does not grow the buffer
  // without end; clear leaves the reserved room in place.
  text_.clear();
}
