#include <stdlib.h>
#include <windows.h>

#include <string>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/support/scoped_variable.h"

namespace {

// Owns one HANDLE; closes it once.
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() { Close(); }

  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe: the child inherits one end, the other stays ours.
struct Pipe {
  ScopedHandle read;
  ScopedHandle write;
};

bool MakePipe(Pipe* pipe, bool child_reads) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(pipe->read.out(), pipe->write.out(), &inherit, 0)) return false;
  HANDLE ours = child_reads ? pipe->write.get() : pipe->read.get();
  return SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0) != 0;
}

// Each word in double quotes: the programs' word rule drops the quotes and
// keeps blanks inside them (it has no escapes, so a word cannot hold a quote).
std::string CommandLine(const std::string& path, const std::vector<std::string>& arguments) {
  std::string line = "\"" + path + "\"";
  for (const std::string& word : arguments) line += " \"" + word + "\"";
  return line;
}

bool Spawn(const std::string& name, const std::vector<std::string>& arguments,
           const RunOptions& options, HANDLE in, HANDLE out, HANDLE err,
           PROCESS_INFORMATION* process) {
  std::string path = ProgramPath(name);
  std::string line = CommandLine(path, arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  const char* folder = options.working_folder.empty() ? nullptr : options.working_folder.c_str();
  return CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder,
                        &startup, process) != 0;
}

void ReadAll(HANDLE from, std::string* into) {
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) into->append(buffer, n);
}

class Win32RunningProgram : public RunningProgram {
 public:
  Win32RunningProgram(const PROCESS_INFORMATION& process, HANDLE input)
      : process_(process.hProcess), id_(process.dwProcessId), input_(input) {
    CloseHandle(process.hThread);
  }
  ~Win32RunningProgram() override {
    input_.Close();
    if (!Wait(0)) {
      Kill();
      Wait(-1);
    }
  }

  bool WriteInput(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD n = 0;
      if (!WriteFile(input_.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                     nullptr) ||
          n == 0) {
        return false;
      }
      done += n;
    }
    return true;
  }

  std::optional<int> Wait(int timeout_ms) override {
    DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    if (WaitForSingleObject(process_.get(), wait) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code)) return -1;
    return static_cast<int>(code);
  }

  void Kill() override { TerminateProcess(process_.get(), 1); }

  long Id() const override { return static_cast<long>(id_); }

 private:
  ScopedHandle process_;
  DWORD id_;
  ScopedHandle input_;
};

}  // namespace

std::string ProgramPath(const std::string& name) {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
  std::string folder(self, n < sizeof self ? n : 0);
  size_t cut = folder.find_last_of("\\/");
  folder.erase(cut == std::string::npos ? 0 : cut);
  return JoinPath(folder.empty() ? "." : folder, name + ".exe");
}

ProgramResult RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                         const RunOptions& options) {
  ProgramResult result;
  Pipe in, out, err;
  if (!MakePipe(&in, true) || !MakePipe(&out, false) || !MakePipe(&err, false)) return result;
  PROCESS_INFORMATION process = {};
  bool started =
      Spawn(name, arguments, options, in.read.get(), out.write.get(), err.write.get(), &process);
  // Our copies of the child's ends go, so that its end of output reads as the
  // end of each pipe, and its input is empty.
  in.read.Close();
  in.write.Close();
  out.write.Close();
  err.write.Close();
  if (!started) return result;

  Win32RunningProgram child(process, nullptr);
  // Both pipes are drained at once, so that a child filling one of them never
  // waits on us while we wait on the other.
  std::thread err_reader(ReadAll, err.read.get(), &result.err);
  std::thread out_reader(ReadAll, out.read.get(), &result.out);
  std::optional<int> code = child.Wait(options.timeout_ms);
  if (!code) {
    child.Kill();
    child.Wait(-1);
  }
  out_reader.join();
  err_reader.join();
  result.exit_code = code ? *code : -1;
  return result;
}

int RunWithOutputAppendedTo(const std::string& name, const std::vector<std::string>& arguments,
                            const std::string& out, const std::string& err,
                            const RunOptions& options) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // cmd's `>>` opens for writing and starts at the end.
  ScopedHandle out_handle(CreateFileA(out.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  ScopedHandle err_handle(CreateFileA(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ScopedHandle in_handle(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  PROCESS_INFORMATION process = {};
  if (!out_handle.valid() || !err_handle.valid() || !in_handle.valid() ||
      SetFilePointer(out_handle.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER ||
      !Spawn(name, arguments, options, in_handle.get(), out_handle.get(), err_handle.get(),
             &process)) {
    return -1;
  }
  Win32RunningProgram child(process, nullptr);
  // The child, if it still runs, is killed here.
  return child.Wait(options.timeout_ms).value_or(-1);
}

std::unique_ptr<RunningProgram> StartProgram(const std::string& name,
                                             const std::vector<std::string>& arguments,
                                             const RunOptions& options) {
  Pipe in;
  if (!MakePipe(&in, true)) return nullptr;
  // Its output goes nowhere: a program left running by a failed test must not
  // hold the test's own output open.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  ScopedHandle nowhere(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr));
  PROCESS_INFORMATION process = {};
  if (!Spawn(name, arguments, options, in.read.get(), nowhere.get(), nowhere.get(), &process)) {
    return nullptr;
  }
  return std::make_unique<Win32RunningProgram>(process, in.write.Release());
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

void SetVariable(const std::string& name, const char* value) {
  // The C library's copy, which getenv reads, and the process's, which
  // CreateProcessA hands on; the empty value removes the variable from both.
  _putenv_s(name.c_str(), value != nullptr ? value : "");
}
