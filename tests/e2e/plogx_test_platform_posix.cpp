#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/plogx_test_platform.h"
#include "tests/support/program_run.h"

bool ProgramsRunInTimeZone(const std::string& zone) { return setenv("TZ", zone.c_str(), 1) == 0; }

std::string NullDeviceName() { return "/dev/null"; }

bool IsCharacterDevice(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool MakeReadOnly(const std::string& name) {
  return chmod(name.c_str(), 0444) == 0 && geteuid() != 0;
}

void MakeWritable(const std::string& name) { chmod(name.c_str(), 0644); }

int RunWithOutputAppendedTo(const std::string& name, const std::vector<std::string>& arguments,
                            const std::string& out, const std::string& err) {
  std::string path = ProgramPath(name);
  std::vector<std::string> words(arguments);
  std::vector<char*> argv{path.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int out_fd = open(out.c_str(), O_WRONLY | O_APPEND);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in_fd = open("/dev/null", O_RDONLY);
    if (out_fd < 0 || err_fd < 0 || in_fd < 0) _exit(126);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
