// NormaliseTitle: reduces the player's raw window text to the title of the
// piece it plays, or to the empty text, which stands for no piece. Pure.
//
// Empty when the text begins with "Winamp" (byte for byte), ends in "]" or
// holds no full stop. Otherwise everything up to the first full stop and the
// one byte after it goes, and then the last 9 bytes, where at least 9 remain.
//
// NormaliseShownTitle applies the same rules to the UTF-8 text as shown,
// counting characters where the other counts bytes.
#ifndef PLOG_RECORDER_NORMALISE_TITLE_H_
#define PLOG_RECORDER_NORMALISE_TITLE_H_

#include "common/short_text.h"
#include "recorder/shown_text.h"

ShortText NormaliseTitle(const ShortText& raw);
ShownText NormaliseShownTitle(const ShownText& raw);

#endif  // PLOG_RECORDER_NORMALISE_TITLE_H_
