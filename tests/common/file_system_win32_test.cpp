/*
 * Runs the project's file code against real Windows handles that stand in its way: a log held
 * open, a pipe that has no reader's data to give, a file whose deletion is not shared. Each test
 * makes the obstacle itself, calls the code, lets go of its handles and then checks the outcome.
 * The two functions outside the anonymous namespace have external linkage, so other test sources
 * can link to them.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/append_play_record.h"
#include "common/file_system.h"
#include "common/replacing_file.h"

// Asks for write access with OPEN_EXISTING, so the probe neither creates nor changes the file. Any
// failed open counts as protection, that of a missing path too, so the file has to exist first.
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
  // Six bytes, 01 02 03 04 01 and 'x'. The temporary stream closes at the end of this statement,
  // before the holder opens the file.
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

// A reader that holds the file without sharing its deletion keeps the rename
// off: one that lets go within moments is waited for, one that holds on
// leaves the old file whole and no new file beside it.
TEST(Win32FileSystemTest, AReplacementWaitsForAReaderOnlyForAMoment) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "plog-replace-held";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string name = (folder / "np.txt").string();
  for (bool lets_go : {true, false}) {
    SCOPED_TRACE(lets_go ? "a reader that lets go" : "a reader that holds on");
    // Truncates as well, so the second round starts from "old" although the first left "new".
    std::ofstream(name, std::ios::binary) << "old";
    HANDLE reader = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread release;
    if (lets_go) {
      release = std::thread([reader] {
        Sleep(5);
        CloseHandle(reader);
      });
    }
    IoResult committed;
    {
      // The inner scope destroys the ReplacingFile before the folder's entries are counted.
      ReplacingFile file(PlatformFileSystem());
      ASSERT_TRUE(file.Create(ShortText(name)).ok);
      ASSERT_TRUE(file.WriteAll("new").ok);
      committed = file.Commit(/*lasting=*/false);
    }
    if (lets_go) {
      release.join();
    } else {
      CloseHandle(reader);
    }
    EXPECT_EQ(committed.ok, lets_go);
    std::ifstream in(name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), lets_go ? "new" : "old");
    in.close();
    // The one entry is np.txt itself; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }
  fs::remove_all(folder);
}

}  // namespace
