#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/support/program_run_posix.h"
#include "tests/support/scoped_variable.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// A child that died of a signal reads as 128 + the signal, as in a shell.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int MillisecondsLeft(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Starts `name` with its standard streams on the given descriptors; the
// child's copies of the pipe ends are closed in the child by O_CLOEXEC.
// SIGPIPE goes back to its default there, as a shell leaves it: StartProgram
// ignores it in this process, and whether a program under test ignores it
// must not depend on which test ran first.
pid_t Spawn(const std::string& name, const std::vector<std::string>& arguments,
            const RunOptions& options, int in, int out, int err) {
  std::string path = ProgramPath(name);
  if (access(path.c_str(), X_OK) != 0) return -1;
  std::vector<char*> argv;
  argv.push_back(path.data());
  std::vector<std::string> words(arguments);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after fork() in a threaded process.
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  signal(SIGPIPE, SIG_DFL);
  if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) _exit(126);
  execv(argv[0], argv.data());
  _exit(127);
}

class PosixRunningProgram : public RunningProgram {
 public:
  PosixRunningProgram(pid_t pid, int input) : pid_(pid), input_(input) {}
  ~PosixRunningProgram() override {
    CloseIfOpen(input_);
    if (!exit_code_) {
      Kill();
      Wait(-1);
    }
  }

  bool WriteInput(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(input_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  std::optional<int> Wait(int timeout_ms) override {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
    while (!exit_code_) {
      int status = 0;
      pid_t done = waitpid(pid_, &status, timeout_ms < 0 ? 0 : WNOHANG);
      if (done == pid_) {
        exit_code_ = ExitCodeOf(status);
      } else if (done < 0 && errno != EINTR) {
        exit_code_ = -1;
      } else if (timeout_ms >= 0) {
        if (SteadyClock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return exit_code_;
  }

  void Kill() override {
    if (!exit_code_) kill(pid_, SIGKILL);
  }

  long Id() const override { return pid_; }

 private:
  pid_t pid_;
  int input_;
  std::optional<int> exit_code_;
};

}  // namespace

std::string ProgramPath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./x");
  return JoinPath(folder.substr(0, folder.rfind('/')), name);
}

ProgramResult RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                         const RunOptions& options) {
  ProgramResult result;
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return result;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return result;
  }
  int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  pid_t pid = Spawn(name, arguments, options, nothing, out_pipe[1], err_pipe[1]);
  close(nothing);
  close(out_pipe[1]);
  close(err_pipe[1]);

  // Both pipes are drained together, so that a child filling one of them
  // never waits on us while we wait on the other.
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(options.timeout_ms);
  int fds[2] = {out_pipe[0], err_pipe[0]};
  std::string* sinks[2] = {&result.out, &result.err};
  bool timed_out = false;
  while (pid > 0 && (fds[0] >= 0 || fds[1] >= 0)) {
    pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
    int ready = poll(polled, 2, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timed_out = true;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i] < 0 || polled[i].revents == 0) continue;
      char buffer[65536];
      ssize_t n = read(fds[i], buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        CloseIfOpen(fds[i]);
      }
    }
  }
  CloseIfOpen(fds[0]);
  CloseIfOpen(fds[1]);
  if (pid <= 0) return result;

  PosixRunningProgram child(pid, -1);
  std::optional<int> code = child.Wait(timed_out ? 0 : MillisecondsLeft(deadline));
  result.exit_code = code && !timed_out ? *code : -1;
  return result;  // the child, if it still runs, is killed here
}

int RunWithOutputAppendedTo(const std::string& name, const std::vector<std::string>& arguments,
                            const std::string& out, const std::string& err,
                            const RunOptions& options) {
  int in_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int out_fd = open(out.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = -1;
  if (in_fd >= 0 && out_fd >= 0 && err_fd >= 0) {
    pid = Spawn(name, arguments, options, in_fd, out_fd, err_fd);
  }
  for (int* fd : {&in_fd, &out_fd, &err_fd}) CloseIfOpen(*fd);
  if (pid <= 0) return -1;
  PosixRunningProgram child(pid, -1);
  // The child, if it still runs, is killed here.
  return child.Wait(options.timeout_ms).value_or(-1);
}

std::unique_ptr<RunningProgram> StartProgram(const std::string& name,
                                             const std::vector<std::string>& arguments,
                                             const RunOptions& options) {
  // A program that has ended makes a write to its input fail, not end the test.
  signal(SIGPIPE, SIG_IGN);
  int in_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0) return nullptr;
  // Its output goes nowhere: a program left running by a failed test must not
  // hold the test's own output open.
  int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = Spawn(name, arguments, options, in_pipe[0], nowhere, nowhere);
  close(nowhere);
  close(in_pipe[0]);
  if (pid <= 0) {
    close(in_pipe[1]);
    return nullptr;
  }
  return std::make_unique<PosixRunningProgram>(pid, in_pipe[1]);
}

std::unique_ptr<RunningProgram> StartProgramOn(const std::string& name,
                                               const std::vector<std::string>& arguments, int in,
                                               int out, int err, const RunOptions& options) {
  pid_t pid = Spawn(name, arguments, options, in, out, err);
  if (pid <= 0) return nullptr;
  return std::make_unique<PosixRunningProgram>(pid, -1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

void SetVariable(const std::string& name, const char* value) {
  if (value != nullptr) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}

std::set<std::string> FolderNames(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(dir);
  return names;
}

int RunWithAddressSpace(const std::string& name, size_t limit,
                        const std::vector<std::string>& arguments, const std::string& out,
                        const std::string& err) {
  std::string path = ProgramPath(name);
  std::vector<std::string> words(arguments);
  std::vector<char*> argv{path.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct rlimit address_space = {limit, limit};
    if (out_fd < 0 || err_fd < 0 || setrlimit(RLIMIT_AS, &address_space) != 0) _exit(126);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
