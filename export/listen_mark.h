// The mark of --since-mark: which listen an export ended with, so that the
// next one begins after it. A small text file:
//
//   plogx mark 1
//   listened_at 1797905398
//   same_second 2
//
// listened_at is the last listen's Unix time; same_second counts the listens
// of that second up to it, in the export's order, so that the next export
// tells those of the same second apart. A mark without the two lines (or an
// empty file) records no listen yet: the next export begins at the start.
#ifndef PLOG_EXPORT_LISTEN_MARK_H_
#define PLOG_EXPORT_LISTEN_MARK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"

struct ListenMark {
  bool any = false;  // false: no listen yet
  int64_t listened_at = 0;
  int64_t same_second = 0;  // 1 for the first listen of its second
  bool operator==(const ListenMark&) const = default;
};

// The most bytes a mark may have.
constexpr size_t kLongestMarkText = 256;

// The mark's text, LF ended.
std::string ListenMarkText(const ListenMark& mark);
// The mark that `text` holds; none where it is not a mark of plogx.
std::optional<ListenMark> ParseListenMark(std::string_view text);

// Gives `name` the text of `mark` in one step (common/replacing_file.h),
// once on the disk: a failure leaves the old mark as it was.
IoResult WriteListenMark(FileSystem& files, const std::string& name, const ListenMark& mark);

#endif  // PLOG_EXPORT_LISTEN_MARK_H_
