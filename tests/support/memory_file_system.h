// MemoryFileSystem: files held in memory, for tests of everything that goes
// through the file seam. It can refuse the Nth call of each kind and cut the
// Nth read or write short, so that every failure path is reachable without a
// real disk fault. Misuse (a call on a handle that is not open) fails the test.
#ifndef PLOG_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
#define PLOG_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/file_system.h"

enum class FileOp { Open, Seek, Read, Write, CutBack, Close, CreateBeside, Flush, Rename, kCount };

constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorAccessDenied = 5;

class MemoryFileSystem : public FileSystem {
 public:
  void SetContents(const std::string& name, const std::string& bytes);
  // The bytes of `name`, or none when there is no such file.
  std::optional<std::string> Contents(const std::string& name) const;
  bool Exists(const std::string& name) const { return files_.count(name) != 0; }
  // Every file by its name.
  const std::map<std::string, std::string>& AllContents() const { return files_; }
  // Opens for writing are refused, as for a write-protected file.
  void SetReadOnly(const std::string& name) { read_only_.insert(name); }
  // `name` is a folder: every open of it is refused.
  void AddFolder(const std::string& name) { folders_.insert(name); }
  // `name` is a character device or a pipe: the play log's opens refuse it.
  void SetDeviceOrPipe(const std::string& name) { devices_.insert(name); }
  // `alias` is another name of `target`, as a hard or symbolic link is.
  void AddLink(const std::string& alias, const std::string& target) { links_[alias] = target; }

  // The nth call (counted from 1) of `op` is refused with `error_code`. A
  // refused Close still releases the handle, as the real systems do.
  void FailNth(FileOp op, int n, uint32_t error_code = kErrorAccessDenied);
  // The nth call of `op` and every one after it are refused, as by a disk
  // that has gone away.
  void FailFrom(FileOp op, int n, uint32_t error_code = kErrorAccessDenied) {
    fail_from_[static_cast<int>(op)] = {n, error_code};
  }
  // The nth write or read takes or gives at most `bytes` bytes. A write both
  // cut and refused writes its bytes and then reports the refusal.
  void CutNthWrite(int n, size_t bytes) { cut_writes_[n] = bytes; }
  void CutNthRead(int n, size_t bytes) { cut_reads_[n] = bytes; }

  int CallCount(FileOp op) const { return calls_[static_cast<int>(op)]; }
  int OpenCount() const { return CallCount(FileOp::Open); }
  // Handles opened and not yet closed.
  size_t OpenHandles() const { return handles_.size(); }
  // The sizes of the writes made so far, in order.
  const std::vector<size_t>& WriteSizes() const { return write_sizes_; }

  IoResult Open(const ShortText& name, OpenMode mode, FileHandle* file) override;
  IoResult Read(FileHandle file, void* buffer, size_t size) override;
  IoResult Write(FileHandle file, const void* data, size_t size) override;
  IoResult Seek(FileHandle file, int64_t offset, SeekFrom from, int64_t* position) override;
  IoResult CutBack(FileHandle file, int64_t size) override;
  IoResult Close(FileHandle file) override;
  // The name `name`'s link leads to, or `name`.
  std::string LinkTarget(const ShortText& name) override;
  IoResult Inspect(const ShortText& name, FileFacts* facts) override;
  IoResult InspectOpen(FileHandle file, FileFacts* facts) override;
  // The new file is `name` + ".new" + a number, as a name no other file has.
  IoResult CreateBeside(const std::string& name, std::string* temporary, FileHandle* file) override;
  IoResult Flush(FileHandle file) override;
  IoResult Rename(FileHandle file, const std::string& temporary, const std::string& name) override;
  IoResult Remove(const std::string& name) override;

 private:
  struct Handle {
    std::string name;
    bool can_read = false;
    bool can_write = false;
    bool appends = false;  // writes go to the end, and it may not cut the file
    int64_t position = 0;
  };
  // Counts the call; gives a refusal when this one was set to fail.
  std::optional<IoResult> Count(FileOp op);
  Handle* Find(FileHandle file);
  // The file's own name: `name` with a link followed.
  std::string Resolve(const std::string& name) const;
  FileFacts FactsOf(const std::string& file) const;

  std::map<std::string, std::string> files_;
  std::map<std::string, int64_t> changes_;  // each file's changes so far: its modified time
  std::set<std::string> read_only_, folders_, devices_;
  std::map<std::string, std::string> links_;
  std::map<intptr_t, Handle> handles_;
  intptr_t next_handle_ = 1;
  int next_temporary_ = 1;
  int calls_[static_cast<int>(FileOp::kCount)] = {};
  std::map<std::pair<int, int>, uint32_t> failures_;
  std::map<int, std::pair<int, uint32_t>> fail_from_;  // by op: the first call, the code
  std::map<int, size_t> cut_writes_, cut_reads_;
  std::vector<size_t> write_sizes_;
};

#endif  // PLOG_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
