#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_system.h"
#include "common/scoped_descriptor_posix.h"

namespace {

IoResult PosixError() {
  IoResult result;
  result.ok = false;
  result.error_code = static_cast<uint32_t>(errno);
  return result;
}

IoResult PosixError(int error) {
  errno = error;
  return PosixError();
}

int ToFd(FileHandle file) { return static_cast<int>(file.value); }

// The folder part of `path`, with its slash; "./" for a bare name.
std::string FolderOf(const std::string& path) {
  size_t end = path.rfind('/');
  return end == std::string::npos ? std::string("./") : path.substr(0, end + 1);
}

// Gives the new file `fd` the mode of the file `replaced` it takes the place
// of, and its owner and group where this user may (the superuser, or a user
// in the old file's group for the group); with no `replaced`, the mode any
// new file gets: 0666 less the umask, not mkostemp's 0600.
void TakeReplacementMode(int fd, const struct stat* replaced) {
  if (replaced != nullptr) {
    // Refused for a user who may not give the file away; it is theirs then.
    [[maybe_unused]] int given = fchown(fd, replaced->st_uid, replaced->st_gid);
    fchmod(fd, replaced->st_mode & 07777);
    return;
  }
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

FileFacts FactsOf(const struct stat& info) {
  FileFacts facts;
  if (S_ISREG(info.st_mode)) {
    facts.kind = FileKind::Regular;
  } else if (S_ISDIR(info.st_mode)) {
    facts.kind = FileKind::Folder;
  } else if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
    facts.kind = FileKind::DeviceOrPipe;
  } else {
    facts.kind = FileKind::Other;
  }
  if (facts.kind == FileKind::Regular) {
    facts.size = static_cast<int64_t>(info.st_size);
    facts.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    facts.names = static_cast<uint32_t>(info.st_nlink);
  }
  facts.identity.volume = static_cast<uint64_t>(info.st_dev);
  facts.identity.index = static_cast<uint64_t>(info.st_ino);
  return facts;
}

class PosixFileSystem : public FileSystem {
 public:
  IoResult Open(const ShortText& name, OpenMode mode, FileHandle* file) override {
    // Without O_NONBLOCK, opening a FIFO waits for its other end, past every
    // signal; it is cleared once the file is known, but for a FIFO as a text
    // file created afresh (the now-playing line).
    int flags = O_CLOEXEC | O_NONBLOCK;
    bool log_mode = false;
    switch (mode) {
      case OpenMode::ReadExisting:
        flags |= O_RDONLY;
        log_mode = true;
        break;
      case OpenMode::WriteExisting:
      case OpenMode::MendExisting:
        flags |= O_WRONLY | O_APPEND;
        log_mode = true;
        break;
      case OpenMode::ReadWriteAlways:
        flags |= O_RDWR | O_CREAT | O_APPEND;
        log_mode = true;
        break;
      case OpenMode::RewriteTextHere: flags |= O_NOFOLLOW; [[fallthrough]];
      case OpenMode::RewriteText:
      case OpenMode::OpenText: flags |= O_RDWR | O_CREAT; break;
      case OpenMode::WriteStraight: flags |= O_WRONLY; break;
    }
    ScopedDescriptor owned;
    do {
      owned = ScopedDescriptor(open(name.c_str(), flags, 0666));
    } while (!owned.is_valid() && errno == EINTR);
    if (!owned.is_valid()) return PosixError();
    const int fd = owned.get();
    struct stat info;
    if (fstat(fd, &info) != 0) return PosixError();
    // Windows refuses to open a folder as a file; Linux opens it for reading.
    if (S_ISDIR(info.st_mode)) return PosixError(EISDIR);
    if (log_mode && !S_ISREG(info.st_mode)) return PosixError(EINVAL);
    // A reader that holds the FIFO open but stops reading would block the
    // recorder's write for good once the pipe is full, and SA_RESTART would
    // keep it blocked past the stop signal: such a write is refused (EAGAIN).
    // A line is shorter than PIPE_BUF, so it goes whole or not at all.
    bool rewrite = mode == OpenMode::RewriteText || mode == OpenMode::RewriteTextHere;
    bool stays_nonblocking = rewrite && S_ISFIFO(info.st_mode);
    int status = fcntl(fd, F_GETFL);
    if (!stays_nonblocking && (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) {
      return PosixError();
    }
    // A file without write permission is write-protected for everybody, root
    // included, as a read-only file is on Windows.
    bool writes = mode != OpenMode::ReadExisting;
    if (writes && S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      return PosixError(EACCES);
    }
    file->value = owned.Release();
    return IoResult{};
  }

  IoResult Read(FileHandle file, void* buffer, size_t size) override {
    ssize_t got;
    do {
      got = read(ToFd(file), buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return PosixError();
    IoResult result;
    result.bytes = static_cast<size_t>(got);
    return result;
  }

  IoResult Write(FileHandle file, const void* data, size_t size) override {
    ssize_t put;
    do {
      put = write(ToFd(file), data, size);
    } while (put < 0 && errno == EINTR);
    if (put < 0) return PosixError();
    // Some bytes asked and none taken: no room on the disk.
    if (put == 0 && size > 0) return PosixError(ENOSPC);
    IoResult result;
    result.bytes = static_cast<size_t>(put);
    return result;
  }

  IoResult Seek(FileHandle file, int64_t offset, SeekFrom from, int64_t* position) override {
    int whence = from == SeekFrom::Begin     ? SEEK_SET
                 : from == SeekFrom::Current ? SEEK_CUR
                                             : SEEK_END;
    off_t moved = lseek(ToFd(file), static_cast<off_t>(offset), whence);
    if (moved < 0) return PosixError();
    *position = static_cast<int64_t>(moved);
    return IoResult{};
  }

  IoResult CutBack(FileHandle file, int64_t size) override {
    if (ftruncate(ToFd(file), static_cast<off_t>(size)) != 0) return PosixError();
    if (lseek(ToFd(file), static_cast<off_t>(size), SEEK_SET) < 0) return PosixError();
    return IoResult{};
  }

  IoResult Close(FileHandle file) override {
    // Linux releases the descriptor even when close reports an error.
    if (close(ToFd(file)) != 0 && errno != EINTR) return PosixError();
    return IoResult{};
  }

  std::string LinkTarget(const ShortText& name) override {
    std::string path(name.view());
    // A write goes where the links lead, also to a name still to be made,
    // which realpath refuses: each link of a chain is read in turn. 40 is the
    // kernel's own bound on the links of one path.
    for (int links = 0; links < 40; ++links) {
      struct stat info;
      if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
      char target[PATH_MAX];
      ssize_t length = readlink(path.c_str(), target, sizeof(target));
      if (length <= 0 || static_cast<size_t>(length) >= sizeof(target)) break;
      std::string next(target, static_cast<size_t>(length));
      // A relative target is taken from the link's folder; the kernel, not
      // this text, resolves its "..".
      path = next[0] == '/' ? next : FolderOf(path) + next;
    }
    return std::string(name.view());
  }

  IoResult Inspect(const ShortText& name, FileFacts* facts) override {
    struct stat info;
    if (stat(name.c_str(), &info) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return PosixError();
      *facts = FileFacts{};
      return IoResult{};
    }
    *facts = FactsOf(info);
    facts->link = lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    return IoResult{};
  }

  IoResult InspectOpen(FileHandle file, FileFacts* facts) override {
    struct stat info;
    if (fstat(ToFd(file), &info) != 0) return PosixError();
    *facts = FactsOf(info);
    return IoResult{};
  }

  IoResult CreateBeside(const std::string& name, std::string* temporary,
                        FileHandle* file) override {
    struct stat old;
    const bool replaces = stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A rename needs only the folder's permission: a file made read-only (for
    // root too, as Open has it), or another user's, is kept, as Windows keeps
    // a read-only one.
    if (replaces && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return PosixError(EACCES);
    if (replaces && access(name.c_str(), W_OK) != 0) return PosixError();
    temporary->clear();
    // An unnamed file first: nothing is left of it if the run is killed.
    ScopedDescriptor fd(open(FolderOf(name).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd.is_valid()) {
      std::string pattern = name + ".XXXXXX";
      fd = ScopedDescriptor(mkostemp(pattern.data(), O_CLOEXEC));
      if (!fd.is_valid()) return PosixError();
      *temporary = pattern;
    }
    TakeReplacementMode(fd.get(), replaces ? &old : nullptr);
    file->value = fd.Release();
    return IoResult{};
  }

  IoResult Flush(FileHandle file) override {
    // A device or pipe has nothing to make lasting.
    if (fsync(ToFd(file)) != 0 && errno != EINVAL && errno != EROFS) return PosixError();
    return IoResult{};
  }

  IoResult Rename(FileHandle file, const std::string& temporary, const std::string& name) override {
    if (!temporary.empty()) {
      if (rename(temporary.c_str(), name.c_str()) != 0) return PosixError();
      return IoResult{};
    }
    // An unnamed file gets a name of its own beside `name` (linkat cannot
    // replace one), which the rename then takes away again at once. The name
    // is the same each time, so that what a kill between the two leaves is
    // taken away by the next replacement of `name`; a name that another has
    // taken, or that the folder does not let go, gives way to random ones.
    char proc[64];
    snprintf(proc, sizeof(proc), "/proc/self/fd/%d", ToFd(file));
    for (int attempt = 0; attempt < 100; ++attempt) {
      char suffix[16] = ".plog-new";
      if (attempt >= 2) snprintf(suffix, sizeof(suffix), ".%06ld", random() % 1000000);
      std::string named = name + suffix;
      if (linkat(AT_FDCWD, proc, AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno != EEXIST) return PosixError();
        // Only a name, never what it names, is removed: a link planted there
        // leaves its target whole.
        if (attempt == 0) unlink(named.c_str());
        continue;
      }
      if (rename(named.c_str(), name.c_str()) == 0) return IoResult{};
      // Another replacement of the same name took ours away first.
      if (errno == ENOENT) continue;
      IoResult refused = PosixError();
      unlink(named.c_str());
      return refused;
    }
    return PosixError(EEXIST);
  }

  IoResult Remove(const std::string& name) override {
    if (unlink(name.c_str()) != 0) return PosixError();
    return IoResult{};
  }
};

}  // namespace

FileSystem& PlatformFileSystem() {
  static PosixFileSystem files;
  return files;
}
