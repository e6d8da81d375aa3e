// NowPlayingFile: gives the now-playing file its new line so that an overlay
// polling it never finds it empty or half written.
//
// The line goes into a new file in the same folder, which is then renamed
// over the old name (ReplacingFile). On Linux the new file takes the old
// one's mode, and its owner and group only where the recorder may give them
// away (as the superuser); on Windows it takes the permissions that the
// folder gives any new file. Where renaming cannot be done, the file is
// rewritten in place, as RewriteNowPlaying does: a name that designates a
// device, a pipe, a link, a file of several names or a file that may not be
// written (read-only, another user's; never renamed over), a folder that
// takes no new file, a rename refused (on Windows while a reader holds the
// file without sharing its deletion). Every failure that the recorder lives
// through removes the new file again; a recorder killed between its creation
// and the rename leaves nothing where Linux makes unnamed files, otherwise
// the new file in the folder (NAME.XXXXXX on Linux, plgXXXX.tmp on Windows).
#ifndef PLOG_RECORDER_NOW_PLAYING_FILE_H_
#define PLOG_RECORDER_NOW_PLAYING_FILE_H_

#include <string_view>

#include "common/file_system.h"
#include "common/short_text.h"

class NowPlayingFile {
 public:
  virtual ~NowPlayingFile() = default;
  // The file named `name` holds `line` and nothing else once this succeeds.
  // The result is that of the first call refused; a write cut short goes on
  // with the rest (WriteAll).
  virtual IoResult Replace(const ShortText& name, std::string_view line) = 0;
};

// The rewrite in place through `files`: the file created afresh (emptied) and
// given the line. A reader can find it empty for a moment.
IoResult RewriteNowPlaying(FileSystem& files, const ShortText& name, std::string_view line);

// Replaces through a ReplacingFile of `files` (which must outlive it), else
// rewrites in place.
NowPlayingFile& PlatformNowPlayingFile(FileSystem& files);

#endif  // PLOG_RECORDER_NOW_PLAYING_FILE_H_
