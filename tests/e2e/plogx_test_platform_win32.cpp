#include <stdlib.h>
#include <windows.h>

#include "tests/e2e/plogx_test_platform.h"
#include "tests/support/program_run.h"

bool ProgramsRunInTimeZone(const std::string& zone) {
  const char* started_in = getenv("TZ");
  return started_in != nullptr && zone == started_in;
}

std::string NullDeviceName() { return "NUL"; }

bool IsCharacterDevice(const std::string& name) {
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool device = GetFileType(handle) == FILE_TYPE_CHAR;
  CloseHandle(handle);
  return device;
}

bool MakeReadOnly(const std::string& name) {
  return SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

void MakeWritable(const std::string& name) {
  SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
}

int RunWithOutputAppendedTo(const std::string& name, const std::vector<std::string>& arguments,
                            const std::string& out, const std::string& err) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // cmd's `>>` opens for writing and starts at the end.
  HANDLE out_handle = CreateFileA(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE err_handle = CreateFileA(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE in_handle = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  int code = -1;
  if (out_handle != INVALID_HANDLE_VALUE && err_handle != INVALID_HANDLE_VALUE &&
      in_handle != INVALID_HANDLE_VALUE &&
      SetFilePointer(out_handle, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER) {
    std::string path = ProgramPath(name);
    // Each word in double quotes, as RunProgram gives them.
    std::string line = "\"" + path + "\"";
    for (const std::string& word : arguments) line += " \"" + word + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_handle;
    startup.hStdOutput = out_handle;
    startup.hStdError = err_handle;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
      DWORD exit_code = 0;
      if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);  // ours, and stuck
        WaitForSingleObject(process.hProcess, INFINITE);
      } else if (GetExitCodeProcess(process.hProcess, &exit_code)) {
        code = static_cast<int>(exit_code);
      }
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  for (HANDLE handle : {out_handle, err_handle, in_handle}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  return code;
}
