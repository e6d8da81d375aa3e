// The MPRIS source: the title of a media player on the session bus (Linux).
#ifndef PLOG_RECORDER_MPRIS_TITLE_SOURCE_H_
#define PLOG_RECORDER_MPRIS_TITLE_SOURCE_H_

#include <string_view>

#include "recorder/code_page.h"
#include "recorder/title_source.h"

// `player`: PLOGD_PLAYER, empty where not set. `code_page` must outlive the
// source. Null where the platform has no session bus. Connects at its first
// Read, not here. Defined in mpris_title_source_posix.cpp or
// mpris_title_source_win32.cpp.
TitleSource* PlatformMprisTitleSource(CodePage& code_page, std::string_view player);

#endif  // PLOG_RECORDER_MPRIS_TITLE_SOURCE_H_
