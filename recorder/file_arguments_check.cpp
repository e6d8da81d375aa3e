#include "recorder/file_arguments_check.h"

#include <string>
#include <string_view>

#include "common/listen_log.h"

namespace {

// The folder that holds the entry `name` names: its name with the last part
// replaced by ".", which is the current folder for a bare name too.
std::string FolderOf(std::string_view name, size_t last_start) {
  return std::string(name.substr(0, last_start)) + ".";
}

// For a now-playing file and a play log that both designate nothing yet, by
// the names their links lead to: whether creating the one would create the
// other, by the same name or another spelling ("./play.log" and "play.log",
// or "PLAY.LOG" on Windows).
bool SpellsTheSameNewFile(const std::string& now_playing, const std::string& log, FileSystem& files,
                          CodePage& names) {
  if (now_playing == log) return true;
  const size_t now_playing_start = names.LastNameStart(now_playing);
  const size_t log_start = names.LastNameStart(log);
  if (now_playing_start == now_playing.size() ||
      !names.SameEntryName(std::string_view(now_playing).substr(now_playing_start),
                           std::string_view(log).substr(log_start))) {
    return false;
  }
  const std::string folder_name = FolderOf(now_playing, now_playing_start);
  const std::string log_folder_name = FolderOf(log, log_start);
  // A link may lead to a folder too long to look at, which may be the log's:
  // the history weighs more than a start.
  if (folder_name.size() > ShortText::kMaxLength ||
      log_folder_name.size() > ShortText::kMaxLength) {
    return true;
  }
  FileFacts folder, log_folder;
  return files.Inspect(ShortText(folder_name), &folder).ok && folder.kind == FileKind::Folder &&
         files.Inspect(ShortText(log_folder_name), &log_folder).ok &&
         log_folder.kind == FileKind::Folder && folder.identity == log_folder.identity;
}

// Whether the names `a` and `b` lead to one file: the same name, one
// existing file by two names or links, or two names that designate nothing
// yet and whose first write would make one file.
bool NameOneFile(const ShortText& a, const ShortText& b, FileSystem& files, CodePage& names) {
  if (a == b) return true;
  FileFacts a_facts, b_facts;
  if (!files.Inspect(a, &a_facts).ok || !files.Inspect(b, &b_facts).ok) return false;
  if (a_facts.kind == FileKind::Absent && b_facts.kind == FileKind::Absent) {
    // A link that leads to nothing yet is followed by the first write, which
    // creates the file it leads to.
    return SpellsTheSameNewFile(files.LinkTarget(a), files.LinkTarget(b), files, names);
  }
  return a_facts.kind == FileKind::Regular && b_facts.kind == FileKind::Regular &&
         a_facts.identity == b_facts.identity;
}

bool Named(const FileName& name) { return name.openable && !name.text.empty(); }

}  // namespace

bool FileArgumentsAreSafe(const RecorderArguments& arguments, FileSystem& files, CodePage& names,
                          size_t longest_line) {
  const FileName& now_playing = arguments.now_playing;
  const FileName& log = arguments.play_log;
  if (!now_playing.openable) return true;
  const bool has_log = Named(log);
  if (has_log && now_playing.text == log.text) return false;

  FileFacts facts;
  if (!files.Inspect(now_playing.text, &facts).ok) return true;
  if (facts.kind == FileKind::Folder) return false;
  if (facts.kind == FileKind::Regular && facts.size > static_cast<int64_t>(longest_line)) {
    return false;
  }
  if (facts.kind != FileKind::Absent && facts.kind != FileKind::Regular) return true;
  return !has_log || !NameOneFile(now_playing.text, log.text, files, names);
}

ListenLogFault CheckListenLogArgument(const RecorderArguments& arguments, FileSystem& files,
                                      CodePage& names) {
  const FileName& listen_log = arguments.listen_log;
  if (!Named(listen_log)) return ListenLogFault::None;
  FileFacts facts;
  if (!files.Inspect(listen_log.text, &facts).ok) return ListenLogFault::None;
  if (facts.kind != FileKind::Absent && facts.kind != FileKind::Regular) {
    return ListenLogFault::NoFile;
  }
  if (Named(arguments.now_playing) &&
      NameOneFile(listen_log.text, arguments.now_playing.text, files, names)) {
    return ListenLogFault::NowPlayingFile;
  }
  if (Named(arguments.play_log) &&
      NameOneFile(listen_log.text, arguments.play_log.text, files, names)) {
    return ListenLogFault::PlayLog;
  }
  if (CheckListenLog(files, listen_log.text) == ListenLogCheck::Refused) {
    return ListenLogFault::NoListenLog;
  }
  return ListenLogFault::None;
}
