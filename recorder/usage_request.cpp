/*
 * Holds the usage text as one string, which AnswerUsageRequest writes to standard output on Linux
 * and shows in a message box on Windows.
 */
#include "recorder/usage_request.h"

// The header's extern declaration gives this const array external linkage; without that include it
// would be local to this file.
const char kRecorderUsage[] =
    "Usage: plogd NOW-PLAYING [BEFORE [AFTER [IDLE-LINE [PLAY-LOG [LISTEN-LOG]]]]]\n"
    "       plogd /U\n"
    "\n"
    "Records what the media player plays. Once a second plogd reads the title the\n"
    "player shows; at each change it replaces the file NOW-PLAYING with one line\n"
    "(BEFORE, the title and AFTER, or IDLE-LINE while no piece plays) and appends\n"
    "the title with the date and time to PLAY-LOG; LISTEN-LOG keeps each listen in\n"
    "full, as JSON Lines. Starting plogd again hands over to the new recorder;\n"
    "plogd /U stops the running one.\n"
    "\n"
    "Environment: PLOGD_SOURCE (auto, window or mpris; Linux), PLOGD_PLAYER (the\n"
    "MPRIS player to follow; Linux), PLOGD_NOW_PLAYING_ENCODING (oem or utf-8).\n";
