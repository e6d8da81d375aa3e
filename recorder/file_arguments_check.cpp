#include "recorder/file_arguments_check.h"

bool FileArgumentsAreSafe(const RecorderArguments& arguments, FileSystem& files,
                          size_t longest_line) {
  const FileName& now_playing = arguments.now_playing;
  const FileName& log = arguments.play_log;
  if (!now_playing.openable) return true;
  const bool has_log = log.openable && !log.text.empty();
  if (has_log && now_playing.text == log.text) return false;

  FileFacts facts;
  if (!files.Inspect(now_playing.text, &facts).ok) return true;
  if (facts.kind == FileKind::Folder) return false;
  if (facts.kind != FileKind::Regular) return true;
  if (facts.size > static_cast<int64_t>(longest_line)) return false;

  FileFacts log_facts;
  if (!has_log || !files.Inspect(log.text, &log_facts).ok) return true;
  return log_facts.kind != FileKind::Regular || !(log_facts.identity == facts.identity);
}
