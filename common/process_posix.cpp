/*
 * Answers questions about the process's arguments and standard streams through POSIX calls on the
 * standard descriptors, which it neither opens nor closes.
 */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/process.h"

FileHandle StandardStreamFile(StandardStream stream) {
  return FileHandle{stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO};
}

bool StreamMayReach(StandardStream stream, const std::string& name) {
  const int fd = static_cast<int>(StandardStreamFile(stream).value);
  struct stat open_file, named;
  // A closed stream fails fstat; terminals, pipes and devices are not regular files.
  if (fstat(fd, &open_file) != 0 || !S_ISREG(open_file.st_mode)) return false;
  if (stat(name.c_str(), &named) != 0) return false;
  // An inode number is unique only within its device, so both must match; hard links to one file
  // match too.
  return open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// Such a write then returns EPIPE instead of ending the process.
void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::vector<std::string> ProcessArguments(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != 0) words.emplace_back(argv[i]);
  }
  return words;
}

bool AsksForVersion(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 && arguments[0] == "--version";
}
