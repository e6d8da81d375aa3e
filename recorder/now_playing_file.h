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
  // Nothing is ever written into the play log `log` (empty: none), whatever
  // name or link leads there.
  virtual IoResult Replace(const ShortText& name, std::string_view line, const ShortText& log) = 0;
};

// The rewrite in place through `files`: the line goes over the file's bytes
// from its start and what follows it is cut off, once the file open is known
// not to be the play log `log` (by any name; a refusal with the code 0
// otherwise), so that a reader may find the line whole with the old tail for
// a moment, never an empty file. A file that cannot take the whole line (a
// full disk) gets its old line back. With `follow_link` false a name that is
// itself a symbolic link is refused, not written through.
IoResult RewriteNowPlaying(FileSystem& files, const ShortText& name, std::string_view line,
                           const ShortText& log, bool follow_link = true);

// Replaces through a ReplacingFile of `files` (which must outlive it), else
// rewrites in place.
NowPlayingFile& PlatformNowPlayingFile(FileSystem& files);

#endif  // PLOG_RECORDER_NOW_PLAYING_FILE_H_
