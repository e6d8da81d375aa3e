/*
 * Repeats the write with what is left until nothing remains or a call fails.
 */
#include "common/write_all.h"

IoResult WriteAll(FileSystem& files, FileHandle file, std::string_view bytes) {
  IoResult total;
  while (!bytes.empty()) {
    IoResult put = files.Write(file, bytes.data(), bytes.size());
    // Added before the check, so that bytes reported by a failed write count too.
    total.bytes += put.bytes;
    if (!put.ok || put.bytes == 0) {
      total.ok = false;
      total.error_code = put.ok ? 0 : put.error_code;
      return total;
    }
    bytes.remove_prefix(put.bytes);
  }
  return total;
}
