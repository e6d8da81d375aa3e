/*
 * Reads the start of a file piece by piece, since one read may give fewer bytes than asked; bytes
 * got before a refusal stay in the head.
 */
#include "export/file_head.h"

#include "common/scoped_file.h"
#include "common/short_text.h"

IoResult ReadFileHead(FileSystem& files, const std::string& name, size_t most, std::string* head) {
  ScopedFile file;
  IoResult opened = file.Open(files, ShortText(name), OpenMode::ReadExisting);
  head->clear();
  if (!opened.ok) return opened;
  head->resize(most);
  size_t got = 0;
  IoResult read;
  while (got < head->size()) {
    read = file.Read(head->data() + got, head->size() - got);
    if (!read.ok || read.bytes == 0) break;
    got += read.bytes;
  }
  head->resize(got);
  return read;
}
