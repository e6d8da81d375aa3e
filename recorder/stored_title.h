// StoredTitle: a title in the ANSI code page made into its stored form, the
// form the play log keeps: its control characters (below 0x20, and 0x7F)
// become blanks, it is converted to the OEM code page, then every byte 0x8D
// becomes "H" and every 0xE0 "p". The blanks keep a title on one line and
// keep escape codes that a stream's metadata may carry from any terminal
// that later shows it; the OEM bytes below 0x20 that the conversion gives
// stand for characters such as "§" and stay. Every source ends its title here (the
// window text after NormaliseTitle, MPRIS metadata as it comes).
#ifndef PLOG_RECORDER_STORED_TITLE_H_
#define PLOG_RECORDER_STORED_TITLE_H_

#include "common/short_text.h"
#include "recorder/code_page.h"
#include "recorder/shown_text.h"

ShortText StoredTitle(ShortText ansi_title, CodePage& code_page);

// A control character, which no form of a title keeps: a byte below 0x20 or
// 0x7F, in the ANSI code page as in UTF-8.
constexpr bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The title as shown (UTF-8) with its control characters as blanks.
ShownText ShownWithoutControls(ShownText shown);

#endif  // PLOG_RECORDER_STORED_TITLE_H_
