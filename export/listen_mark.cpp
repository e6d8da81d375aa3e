/*
 * Writes and reads the small text that records where an export ended. ParseListenMark accepts what
 * ListenMarkText writes for a listen and refuses other spellings, so a damaged mark is not taken
 * for a position.
 */
#include "export/listen_mark.h"

#include "common/replacing_file.h"
#include "common/short_text.h"

namespace {

constexpr std::string_view kFirstLine = "plogx mark 1\n";

// A decimal number of at most 18 digits, without a leading 0 (as the mark's
// text writes it), that ends at a line end; moves `*text` past the line.
std::optional<int64_t> TakeNumberLine(std::string_view key, std::string_view* text) {
  if (!text->starts_with(key)) return std::nullopt;
  text->remove_prefix(key.size());
  size_t end = text->find('\n');
  // `end` is also the count of digits, so 0 means a key without a number; at most 18 digits keep
  // the value within an int64_t.
  if (end == 0 || end == std::string_view::npos || end > 18) return std::nullopt;
  // A lone "0" passes, "07" does not.
  if ((*text)[0] == '0' && end > 1) return std::nullopt;
  int64_t value = 0;
  for (char c : text->substr(0, end)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  text->remove_prefix(end + 1);
  return value;
}

}  // namespace

std::string ListenMarkText(const ListenMark& mark) {
  std::string text(kFirstLine);
  if (mark.any) {
    text += "listened_at " + std::to_string(mark.listened_at) + "\n";
    text += "same_second " + std::to_string(mark.same_second) + "\n";
  }
  return text;
}

std::optional<ListenMark> ParseListenMark(std::string_view text) {
  ListenMark mark;
  if (text.empty()) return mark;
  if (!text.starts_with(kFirstLine)) return std::nullopt;
  text.remove_prefix(kFirstLine.size());
  if (text.empty()) return mark;
  std::optional<int64_t> listened_at = TakeNumberLine("listened_at ", &text);
  std::optional<int64_t> same_second = TakeNumberLine("same_second ", &text);
  // same_second counts from 1, so 0 is refused, as is anything after the second line.
  if (!listened_at || !same_second || *same_second == 0 || !text.empty()) return std::nullopt;
  return ListenMark{true, *listened_at, *same_second};
}

IoResult WriteListenMark(FileSystem& files, const std::string& name, const ListenMark& mark) {
  ReplacingFile file(files);
  IoResult done = file.Create(ShortText(name));
  // Each step runs only if the one before it succeeded, so the result is that of the first
  // failure.
  if (done.ok) done = file.WriteAll(ListenMarkText(mark));
  if (done.ok) done = file.Commit(/*lasting=*/true);
  return done;
}
