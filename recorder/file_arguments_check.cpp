#include "recorder/file_arguments_check.h"

#include <string>
#include <string_view>

namespace {

// The folder that holds the entry `name` names: its name with the last part
// replaced by ".", which is the current folder for a bare name too.
ShortText FolderOf(const ShortText& name, size_t last_start) {
  return ShortText(std::string(name.view().substr(0, last_start)) + ".");
}

// For a now-playing name that designates nothing yet: whether creating it
// would create the play log, which designates nothing either, under another
// spelling ("./play.log" and "play.log", or "PLAY.LOG" on Windows).
bool SpellsTheSameNewFile(const ShortText& now_playing, const ShortText& log, FileSystem& files,
                          CodePage& names) {
  FileFacts log_facts;
  if (!files.Inspect(log, &log_facts).ok || log_facts.kind != FileKind::Absent) return false;
  const size_t now_playing_start = names.LastNameStart(now_playing.view());
  const size_t log_start = names.LastNameStart(log.view());
  if (now_playing_start == now_playing.size() ||
      !names.SameEntryName(now_playing.view().substr(now_playing_start),
                           log.view().substr(log_start))) {
    return false;
  }
  FileFacts folder, log_folder;
  return files.Inspect(FolderOf(now_playing, now_playing_start), &folder).ok &&
         folder.kind == FileKind::Folder &&
         files.Inspect(FolderOf(log, log_start), &log_folder).ok &&
         log_folder.kind == FileKind::Folder && folder.identity == log_folder.identity;
}

}  // namespace

bool FileArgumentsAreSafe(const RecorderArguments& arguments, FileSystem& files, CodePage& names,
                          size_t longest_line) {
  const FileName& now_playing = arguments.now_playing;
  const FileName& log = arguments.play_log;
  if (!now_playing.openable) return true;
  const bool has_log = log.openable && !log.text.empty();
  if (has_log && now_playing.text == log.text) return false;

  FileFacts facts;
  if (!files.Inspect(now_playing.text, &facts).ok) return true;
  if (facts.kind == FileKind::Absent) {
    return !has_log || !SpellsTheSameNewFile(now_playing.text, log.text, files, names);
  }
  if (facts.kind == FileKind::Folder) return false;
  if (facts.kind != FileKind::Regular) return true;
  if (facts.size > static_cast<int64_t>(longest_line)) return false;

  FileFacts log_facts;
  if (!has_log || !files.Inspect(log.text, &log_facts).ok) return true;
  return log_facts.kind != FileKind::Regular || !(log_facts.identity == facts.identity);
}
