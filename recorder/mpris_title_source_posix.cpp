#include "recorder/mpris_title_source.h"

// The slot for the session bus reader; until it is built, no MPRIS player is
// found.
TitleSource* PlatformMprisTitleSource(CodePage&, std::string_view) { return nullptr; }
