/*
 * Keeps files as strings in a map and answers the file calls from it, with refusals and cuts where
 * a test has planned them. A handle holds a file's name, its rights and a position, not the bytes,
 * so several handles on one name see each other's writes at once. Calls that can be refused pass
 * through Count, whose numbers also pick the reads and writes to cut. Changes to a file raise its
 * entry in changes_, which FactsOf gives as the modified time.
 */
#include "tests/support/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

void MemoryFileSystem::SetContents(const std::string& name, const std::string& bytes) {
  files_[name] = bytes;
  ++changes_[name];
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& name) const {
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

void MemoryFileSystem::FailNth(FileOp op, int n, uint32_t error_code) {
  failures_[{static_cast<int>(op), n}] = error_code;
}

std::optional<IoResult> MemoryFileSystem::Count(FileOp op) {
  // The call is counted before any plan is looked up, so refused calls use up numbers too. With
  // FailNth(Write, 2) the first write gets n = 1 and passes, the second is refused and the third
  // passes again. Where FailFrom covers the same call, its code wins.
  int n = ++calls_[static_cast<int>(op)];
  IoResult refused;
  refused.ok = false;
  auto from = fail_from_.find(static_cast<int>(op));
  if (from != fail_from_.end() && n >= from->second.first) {
    refused.error_code = from->second.second;
    return refused;
  }
  auto it = failures_.find({static_cast<int>(op), n});
  if (it == failures_.end()) return std::nullopt;
  refused.error_code = it->second;
  return refused;
}

// The pointer leads into handles_ and stays good while other files are opened, but not after this
// handle is closed.
MemoryFileSystem::Handle* MemoryFileSystem::Find(FileHandle file) {
  auto it = handles_.find(file.value);
  if (it == handles_.end()) {
    ADD_FAILURE() << "call on a file handle that is not open: " << file.value;
    return nullptr;
  }
  return &it->second;
}

// Follows one link only: an alias of an alias gives the middle name.
std::string MemoryFileSystem::Resolve(const std::string& name) const {
  auto link = links_.find(name);
  return link == links_.end() ? name : link->second;
}

IoResult MemoryFileSystem::Open(const ShortText& short_name, OpenMode mode, FileHandle* file) {
  // Counted before the name is looked at, so opens refused for a folder or a missing file take a
  // number as well.
  if (auto refused = Count(FileOp::Open)) return *refused;
  std::string name = Resolve(std::string(short_name.view()));
  IoResult result;
  bool writes = mode != OpenMode::ReadExisting;
  bool exists = Exists(name) || devices_.count(name) != 0;
  bool appends = mode == OpenMode::WriteExisting || mode == OpenMode::ReadWriteAlways;
  bool log_mode = appends || mode == OpenMode::ReadExisting || mode == OpenMode::MendExisting;
  if (folders_.count(name) != 0 || (writes && exists && read_only_.count(name) != 0) ||
      (log_mode && devices_.count(name) != 0)) {
    result.ok = false;
    result.error_code = kErrorAccessDenied;
    return result;
  }
  if (!exists && mode != OpenMode::ReadWriteAlways && mode != OpenMode::RewriteText &&
      mode != OpenMode::RewriteTextHere && mode != OpenMode::OpenText) {
    result.ok = false;
    result.error_code = kErrorFileNotFound;
    return result;
  }
  // A file that exists keeps its bytes in every mode. Writing starts at position 0 over the old
  // text, and what lies beyond the new text stays until CutBack removes it.
  if (!exists) {
    files_[name].clear();
    ++changes_[name];
  }
  Handle handle;
  handle.name = name;
  handle.can_read = mode != OpenMode::WriteExisting && mode != OpenMode::WriteStraight &&
                    mode != OpenMode::MendExisting;
  handle.can_write = writes;
  handle.appends = appends;
  file->value = next_handle_++;
  handles_[file->value] = handle;
  return result;
}

IoResult MemoryFileSystem::Read(FileHandle file, void* buffer, size_t size) {
  Handle* handle = Find(file);
  if (handle == nullptr) return IoResult{false, 6, 0};
  EXPECT_TRUE(handle->can_read) << "read from a file not opened for reading";
  if (auto refused = Count(FileOp::Read)) return *refused;
  auto cut = cut_reads_.find(calls_[static_cast<int>(FileOp::Read)]);
  if (cut != cut_reads_.end()) size = std::min(size, cut->second);
  const std::string& bytes = files_[handle->name];
  IoResult result;
  // At or past the end the read succeeds with 0 bytes. With 5 bytes in the file and the position
  // at 3, a read of 10 gives 2.
  if (handle->position < static_cast<int64_t>(bytes.size())) {
    result.bytes = std::min(size, bytes.size() - static_cast<size_t>(handle->position));
    std::memcpy(buffer, bytes.data() + handle->position, result.bytes);
  }
  handle->position += static_cast<int64_t>(result.bytes);
  return result;
}

IoResult MemoryFileSystem::Write(FileHandle file, const void* data, size_t size) {
  Handle* handle = Find(file);
  if (handle == nullptr) return IoResult{false, 6, 0};
  EXPECT_TRUE(handle->can_write) << "write to a file not opened for writing";
  std::optional<IoResult> refused = Count(FileOp::Write);
  auto cut = cut_writes_.find(calls_[static_cast<int>(FileOp::Write)]);
  // A refused write without a cut writes nothing; with one, it is a full disk
  // that took part of the bytes before refusing.
  if (refused && cut == cut_writes_.end()) return *refused;
  if (cut != cut_writes_.end()) size = std::min(size, cut->second);
  std::string& bytes = files_[handle->name];
  // Set anew before each write, so a Seek on an appending handle does not change where its bytes
  // land.
  if (handle->appends) handle->position = static_cast<int64_t>(bytes.size());
  size_t end = static_cast<size_t>(handle->position) + size;
  // A position past the end leaves a gap of zero bytes: 3 bytes written at 12 into a file of 10
  // make it 15 long, with bytes 10 and 11 zero.
  if (bytes.size() < end) bytes.resize(end);
  if (size > 0)
    bytes.replace(static_cast<size_t>(handle->position), size, static_cast<const char*>(data),
                  size);
  handle->position = static_cast<int64_t>(end);
  if (size > 0) ++changes_[handle->name];
  // Holds the size after a cut. A write refused without a cut has returned by now, so CallCount
  // can be higher than the number of sizes here.
  write_sizes_.push_back(size);
  IoResult result = refused ? *refused : IoResult{};
  result.bytes = size;
  return result;
}

IoResult MemoryFileSystem::Seek(FileHandle file, int64_t offset, SeekFrom from, int64_t* position) {
  Handle* handle = Find(file);
  if (handle == nullptr) return IoResult{false, 6, 0};
  if (auto refused = Count(FileOp::Seek)) return *refused;
  int64_t base = 0;
  if (from == SeekFrom::Current) base = handle->position;
  if (from == SeekFrom::End) base = static_cast<int64_t>(files_[handle->name].size());
  // Only a place before the start is refused, and the position then stays as it was; one past the
  // end is allowed.
  if (base + offset < 0) return IoResult{false, 131, 0};  // ERROR_NEGATIVE_SEEK
  handle->position = base + offset;
  *position = handle->position;
  return IoResult{};
}

IoResult MemoryFileSystem::CutBack(FileHandle file, int64_t size) {
  Handle* handle = Find(file);
  if (handle == nullptr) return IoResult{false, 6, 0};
  EXPECT_TRUE(handle->can_write) << "cut back a file not opened for writing";
  EXPECT_FALSE(handle->appends) << "cut back through a handle that only appends";
  // The EXPECT above records the failure but lets the code run on, so this return is what keeps
  // the file as it is.
  if (handle->appends) return IoResult{false, kErrorAccessDenied, 0};
  if (auto refused = Count(FileOp::CutBack)) return *refused;
  // A longer size grows the file with zero bytes.
  files_[handle->name].resize(static_cast<size_t>(size));
  ++changes_[handle->name];
  handle->position = size;
  return IoResult{};
}

IoResult MemoryFileSystem::Close(FileHandle file) {
  if (Find(file) == nullptr) return IoResult{false, 6, 0};
  handles_.erase(file.value);
  if (auto refused = Count(FileOp::Close)) return *refused;
  return IoResult{};
}

std::string MemoryFileSystem::LinkTarget(const ShortText& name) {
  return Resolve(std::string(name.view()));
}

FileFacts MemoryFileSystem::FactsOf(const std::string& file) const {
  FileFacts facts;
  // The order matters: a device that has been written to has an entry in files_ too, and must
  // still be reported as a device.
  if (folders_.count(file) != 0) {
    facts.kind = FileKind::Folder;
  } else if (devices_.count(file) != 0) {
    facts.kind = FileKind::DeviceOrPipe;
  } else if (Exists(file)) {
    facts.kind = FileKind::Regular;
    facts.size = static_cast<int64_t>(files_.at(file).size());
    auto changes = changes_.find(file);
    facts.modified = changes == changes_.end() ? 0 : changes->second;
  } else {
    return facts;
  }
  // Made from the resolved name, so an alias and its target have the same identity.
  facts.identity.index = std::hash<std::string>()(file);
  return facts;
}

IoResult MemoryFileSystem::Inspect(const ShortText& name, FileFacts* facts) {
  *facts = FactsOf(Resolve(std::string(name.view())));
  return IoResult{};
}

IoResult MemoryFileSystem::InspectOpen(FileHandle file, FileFacts* facts) {
  Handle* handle = Find(file);
  if (handle == nullptr) return IoResult{false, 6, 0};
  *facts = FactsOf(handle->name);
  return IoResult{};
}

IoResult MemoryFileSystem::CreateBeside(const std::string& name, std::string* temporary,
                                        FileHandle* file) {
  if (auto refused = Count(FileOp::CreateBeside)) return *refused;
  // Write protection counts only while the file exists, the same as in Open.
  if (Exists(name) && read_only_.count(name) != 0) return IoResult{false, kErrorAccessDenied, 0};
  *temporary = name + ".new" + std::to_string(next_temporary_++);
  files_[*temporary].clear();
  Handle handle;
  handle.name = *temporary;
  handle.can_write = true;
  file->value = next_handle_++;
  handles_[file->value] = handle;
  return IoResult{};
}

IoResult MemoryFileSystem::Flush(FileHandle file) {
  if (Find(file) == nullptr) return IoResult{false, 6, 0};
  if (auto refused = Count(FileOp::Flush)) return *refused;
  return IoResult{};
}

IoResult MemoryFileSystem::Rename(FileHandle file, const std::string& temporary,
                                  const std::string& name) {
  Handle* handle = Find(file);
  if (handle == nullptr) return IoResult{false, 6, 0};
  EXPECT_EQ(handle->name, temporary) << "a rename of another file than the one open";
  if (auto refused = Count(FileOp::Rename)) return *refused;
  if (!Exists(temporary)) return IoResult{false, kErrorFileNotFound, 0};
  files_[name] = files_[temporary];
  files_.erase(temporary);
  ++changes_[name];
  // The open handle follows the file to its new name. With the old name kept, a later write
  // through it would bring the temporary file back into files_.
  handle->name = name;
  return IoResult{};
}

IoResult MemoryFileSystem::Remove(const std::string& name) {
  // The entry in changes_ stays, so a file made again under this name goes on from the old count
  // and does not repeat an earlier modified time.
  if (files_.erase(name) == 0) return IoResult{false, kErrorFileNotFound, 0};
  return IoResult{};
}
