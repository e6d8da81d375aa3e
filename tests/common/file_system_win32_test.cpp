#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/append_play_record.h"
#include "common/file_system.h"

bool WriteProtectionHolds(const std::string& path) {
  HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return true;
  CloseHandle(probe);
  return false;
}

const char* NullDeviceName() { return "NUL"; }

namespace {

TEST(Win32FileSystemTest, ALogHeldWithoutWriteSharingIsLeftUnchanged) {
  std::filesystem::path log = std::filesystem::temp_directory_path() / "plog-held.log";
  std::ofstream(log, std::ios::binary) << "\x01\x02\x03\x04\x01x";
  HANDLE holder = CreateFileA(log.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  AppendPlayRecord(PlatformFileSystem(), ShortText(log.string()), 1, "abc");
  CloseHandle(holder);
  EXPECT_EQ(std::filesystem::file_size(log), 6u);
  std::filesystem::remove(log);
}

// A client of a named pipe reads only what the server writes: as a log it
// would hold plogds forever.
TEST(Win32FileSystemTest, ANamedPipeIsNoLog) {
  const std::string name = "\\\\.\\pipe\\plog-test-" + std::to_string(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                   PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  FileHandle file;
  IoResult opened = PlatformFileSystem().Open(ShortText(name), OpenMode::ReadExisting, &file);
  if (opened.ok) PlatformFileSystem().Close(file);
  CloseHandle(server);
  EXPECT_FALSE(opened.ok);
}

}  // namespace
