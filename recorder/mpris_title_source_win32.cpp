/*
 * Windows callers get no MPRIS source; both arguments go unused.
 */
#include "recorder/mpris_title_source.h"

TitleSource* PlatformMprisTitleSource(CodePage&, std::string_view) { return nullptr; }
