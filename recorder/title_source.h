// Where a sampling step gets the current title from: the player (TitleCapture)
// or, in tests, a script.
#ifndef PLOG_RECORDER_TITLE_SOURCE_H_
#define PLOG_RECORDER_TITLE_SOURCE_H_

#include "common/short_text.h"

class TitleSource {
 public:
  virtual ~TitleSource() = default;
  // The title in the OEM code page, or the empty text for no piece.
  virtual ShortText CurrentTitle() = 0;
};

#endif  // PLOG_RECORDER_TITLE_SOURCE_H_
