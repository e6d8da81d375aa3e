// StoredTitle: a title in the ANSI code page made into its stored form, the
// form the play log keeps: converted to the OEM code page, then every byte
// 0x8D becomes "H" and every 0xE0 "p". Every source ends its title here (the
// window text after NormaliseTitle, MPRIS metadata as it comes).
#ifndef PLOG_RECORDER_STORED_TITLE_H_
#define PLOG_RECORDER_STORED_TITLE_H_

#include "common/short_text.h"
#include "recorder/code_page.h"

ShortText StoredTitle(ShortText ansi_title, CodePage& code_page);

#endif  // PLOG_RECORDER_STORED_TITLE_H_
