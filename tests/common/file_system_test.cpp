// One suite for every implementation of the file seam: the in-memory one of
// the tests and the platform's own on real files in a temporary folder.
#include "common/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/append_play_record.h"
#include "common/play_log_reader.h"
#include "common/record_walk.h"
#include "common/replacing_file.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/play_log_bytes.h"

// Whether a file made read-only stays unwritable for this process (Wine lets
// root write one); defined per platform.
bool WriteProtectionHolds(const std::string& path);
// The platform's character device that takes every byte ("/dev/null", "NUL").
const char* NullDeviceName();

namespace {

namespace fs = std::filesystem;

// Offers the in-memory files to the typed tests under the same member names as PlatformFiles. The
// tests are templates that call these members by name, so a member that a test uses must exist in
// both classes with matching meaning.
class MemoryFiles {
 public:
  FileSystem& files() { return files_; }
  ShortText Path(const std::string& name) { return ShortText(name); }
  void Put(const std::string& name, const std::string& bytes) { files_.SetContents(name, bytes); }
  std::optional<std::string> Get(const std::string& name) { return files_.Contents(name); }
  bool WriteProtect(const std::string& name) {
    files_.SetReadOnly(name);
    return true;
  }
  void MakeFolder(const std::string& name) { files_.AddFolder(name); }
  bool Link(const std::string& alias, const std::string& target) {
    files_.AddLink(alias, target);
    return true;
  }
  // The name becomes a device only through this call, so a test must take the name from here
  // rather than write "null" itself.
  ShortText NullDevice() {
    files_.SetDeviceOrPipe("null");
    return ShortText("null");
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files_.AllContents()) names.push_back(name);
    return names;
  }

 private:
  MemoryFileSystem files_;
};

// Offers real files to the same tests. Each object owns one temporary folder, made in the
// constructor and removed in the destructor, and short names are resolved inside it; only the null
// device lies outside.
class PlatformFiles {
 public:
  PlatformFiles() {
    // The object's address keeps apart objects that live at the same time in one process, but a
    // later run may get the same address, so anything found under the name is removed first. The
    // test's name is read from the running test, so an object can only be made while a test runs.
    folder_ = fs::temp_directory_path() /
              ("plog-files-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~PlatformFiles() {
    // Write permission is given back first, because Windows does not delete a file marked
    // read-only. Errors go into a variable that is not looked at, so that a failed cleanup neither
    // throws from these calls nor fails the test.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    }
    fs::remove_all(folder_, ignored);
  }
  FileSystem& files() { return PlatformFileSystem(); }
  ShortText Path(const std::string& name) { return ShortText((folder_ / name).string()); }
  void Put(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the next step opens it. Binary mode keeps Windows from turning "\n" into "\r\n",
    // which would change sizes and offsets.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened gives nullopt and an empty file gives an empty string, so
  // comparing with "" also proves that the file exists.
  std::optional<std::string> Get(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The permissions are replaced, not added to, so every write bit goes. The result tells whether
  // this process is really held back by that; a test that depends on it must skip on false.
  bool WriteProtect(const std::string& name) {
    fs::permissions(folder_ / name,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return WriteProtectionHolds((folder_ / name).string());
  }
  void MakeFolder(const std::string& name) { fs::create_directories(folder_ / name); }
  // The library call takes the existing file first and the new name second, the reverse of the
  // parameters here. The target must already exist.
  bool Link(const std::string& alias, const std::string& target) {
    std::error_code error;
    fs::create_hard_link(folder_ / target, folder_ / alias, error);
    return !error;
  }
  ShortText NullDevice() { return ShortText(NullDeviceName()); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no fixed order, so they are sorted to compare with a
    // written list.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path folder_;
};

// GoogleTest makes a new fixture for each test, so every test starts with empty files of its own.
// The base class depends on the template parameter, which is why the tests must reach the member
// as this->files_.
template <typename Files>
class FileSystemTest : public testing::Test {
 protected:
  Files files_;
};

using Implementations = testing::Types<MemoryFiles, PlatformFiles>;
// Each TYPED_TEST below runs once for each type in the list; another implementation joins the
// suite by being added there.
TYPED_TEST_SUITE(FileSystemTest, Implementations);

// Stamp 0x288A73CA with its lowest byte first, then the title's length, 3, then the title: 8 bytes
// in all. The literal is split because "\x03abc" would be read as one long hex escape.
const std::string kRecord =
    "\xCA\x73\x8A\x28\x03"
    "abc";

TYPED_TEST(FileSystemTest, AppendingToAMissingLogCreatesExactlyOneRecord) {
  AppendPlayRecord(this->files_.files(), this->files_.Path("play.log"), 0x288A73CA, "abc");
  EXPECT_EQ(this->files_.Get("play.log"), kRecord);
}

// A log rewritten in place with as many bytes as the recorder's last append
// left keeps its name, identity and size: only its last change tells, and the
// recorder walks it from the start and cuts off its record cut short.
TYPED_TEST(FileSystemTest, ALogRewrittenToTheSameSizeIsToldByItsLastChange) {
  // The mark starts at 8, the end of the first record (4 bytes of stamp, 1 of length, 3 of title),
  // and the append moves it to 16.
  FileSystem& files = this->files_.files();
  const ShortText log = this->files_.Path("play.log");
  this->files_.Put("play.log", RecordBytes(1, "one"));
  LogMark mark = MarkPlayLog(files, log, 8);
  ASSERT_TRUE(AppendPlayRecord(files, log, 2, "two", &mark).ok);
  ASSERT_EQ(mark.end, 16);
  // Past the clock's step, so that the change gets another time.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The second record would be 15 bytes long; its first 8 hold the stamp, the length 10 and only
  // three letters. With the whole record before it the file is 16 bytes again, just what the mark
  // expects. The next append must drop those 8 bytes and add 10, which ends the log at 18.
  const std::string torn = RecordBytes(1, "one") + RecordBytes(5, "abcdefghij").substr(0, 8);
  this->files_.Put("play.log", torn);
  ASSERT_EQ(this->files_.Get("play.log")->size(), 16u);
  ASSERT_TRUE(AppendPlayRecord(files, log, 3, "three", &mark).ok);
  EXPECT_EQ(this->files_.Get("play.log"), RecordBytes(1, "one") + RecordBytes(3, "three"));
  EXPECT_EQ(mark.end, 18);
}

// The walk is opened while the log holds one record and stays open during the append. Size must
// then go from 8 to 16 and Next must reach the new record at offset 8, so neither may rest on the
// size found at opening. The final Next returns false with the status still Ok, which tells a
// clean end from an error.
TYPED_TEST(FileSystemTest, AppendsSucceedWhileAReaderHoldsTheLogOpen) {
  this->files_.Put("play.log", RecordBytes(1, "one"));
  RecordWalk walk(this->files_.files());
  walk.Open(this->files_.Path("play.log"));
  ASSERT_EQ(walk.status(), StreamStatus::Ok);
  EXPECT_EQ(walk.Size(), 8);
  AppendPlayRecord(this->files_.files(), this->files_.Path("play.log"), 2, "two");
  PlayRecord record;
  ASSERT_TRUE(walk.Next(&record));
  EXPECT_EQ(record.offset, 0);
  EXPECT_EQ(record.stamp, 1u);
  EXPECT_EQ(record.title, "one");
  EXPECT_EQ(walk.Size(), 16);
  ASSERT_TRUE(walk.Next(&record));
  EXPECT_EQ(record.offset, 8);
  EXPECT_EQ(record.stamp, 2u);
  EXPECT_EQ(record.title, "two");
  EXPECT_FALSE(walk.Next(&record));
  EXPECT_EQ(walk.status(), StreamStatus::Ok);
  EXPECT_EQ(walk.end(), 16);
  walk.Close();
  EXPECT_EQ(this->files_.Get("play.log"), RecordBytes(1, "one") + RecordBytes(2, "two"));
}

// AppendPlayRecord's result is not looked at here; the test rests on the bytes alone, which must
// be the same afterwards.
TYPED_TEST(FileSystemTest, AppendingToAWriteProtectedLogLeavesItUnchanged) {
  this->files_.Put("play.log", RecordBytes(1, "one"));
  if (!this->files_.WriteProtect("play.log")) {
    GTEST_SKIP() << "this user may write read-only files here (root under Wine)";
  }
  AppendPlayRecord(this->files_.files(), this->files_.Path("play.log"), 2, "two");
  EXPECT_EQ(this->files_.Get("play.log"), RecordBytes(1, "one"));
}

// Opening for reading must not create anything or accept a folder, on either implementation.
TYPED_TEST(FileSystemTest, AFolderOrAMissingFileDoesNotOpenForReading) {
  this->files_.MakeFolder("folder");
  for (const char* name : {"folder", "absent.log"}) {
    SCOPED_TRACE(name);
    FileHandle file;
    EXPECT_FALSE(
        this->files_.files().Open(this->files_.Path(name), OpenMode::ReadExisting, &file).ok);
  }
}

// A text file to be rewritten keeps its bytes until they are cut: the line
// goes over the old one from the start, and the rest is cut off after it.
TYPED_TEST(FileSystemTest, ATextFileIsRewrittenOrOpenedAsItIs) {
  this->files_.Put("now.txt", "an older and longer line\r\n");
  this->files_.Put("top.txt", "kept");
  FileSystem& files = this->files_.files();
  FileHandle file;
  ASSERT_TRUE(files.Open(this->files_.Path("now.txt"), OpenMode::RewriteText, &file).ok);
  IoResult written = files.Write(file, "new\r\n", 5);
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.bytes, 5u);
  // Writing 5 bytes over 26 leaves the size at 26, since opening for a rewrite does not empty the
  // file; the old tail goes only with CutBack to 5.
  FileFacts facts;
  EXPECT_TRUE(files.InspectOpen(file, &facts).ok);
  EXPECT_EQ(facts.kind, FileKind::Regular);
  EXPECT_EQ(facts.size, 26);
  EXPECT_TRUE(files.CutBack(file, 5).ok);
  EXPECT_TRUE(files.Close(file).ok);
  EXPECT_EQ(this->files_.Get("now.txt"), "new\r\n");
  // Opening in this mode and closing without a write must leave the text as it was.
  ASSERT_TRUE(files.Open(this->files_.Path("now.txt"), OpenMode::RewriteTextHere, &file).ok);
  EXPECT_TRUE(files.Close(file).ok);
  EXPECT_EQ(this->files_.Get("now.txt"), "new\r\n");

  ASSERT_TRUE(files.Open(this->files_.Path("top.txt"), OpenMode::OpenText, &file).ok);
  char bytes[8] = {};
  EXPECT_EQ(files.Read(file, bytes, sizeof bytes).bytes, 4u);
  EXPECT_EQ(std::string(bytes, 4), "kept");
  EXPECT_TRUE(files.Close(file).ok);
  EXPECT_EQ(this->files_.Get("top.txt"), "kept");
  // OpenText on a missing name creates an empty file, while on an existing one, as above, it keeps
  // the bytes.
  ASSERT_TRUE(files.Open(this->files_.Path("new.txt"), OpenMode::OpenText, &file).ok);
  EXPECT_TRUE(files.Close(file).ok);
  EXPECT_EQ(this->files_.Get("new.txt"), "");
}

// The appending modes only add to the log: a write goes to its end wherever
// the position was moved, so that no record can be written over.
TYPED_TEST(FileSystemTest, TheLogsAppendsGoToItsEnd) {
  FileSystem& files = this->files_.files();
  for (OpenMode mode : {OpenMode::WriteExisting, OpenMode::ReadWriteAlways}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The contents are put back for each mode, so that the second pass does not start with the
    // "ab" of the first.
    this->files_.Put("play.log", "0123456789");
    FileHandle file;
    ASSERT_TRUE(files.Open(this->files_.Path("play.log"), mode, &file).ok);
    int64_t position = -1;
    // The seek itself must succeed, yet "ab" has to land after the 9 and not over the 2 and 3.
    ASSERT_TRUE(files.Seek(file, 2, SeekFrom::Begin, &position).ok);
    EXPECT_EQ(files.Write(file, "ab", 2).bytes, 2u);
    EXPECT_TRUE(files.Close(file).ok);
    EXPECT_EQ(this->files_.Get("play.log"), "0123456789ab");
  }
}

// CutBack sets the size in both directions and leaves the position at the new end: after the cut
// from 10 to 4 the position is 4. Growing to 6 fills the gap with two zero bytes, and the expected
// string needs its explicit length because a plain literal would stop at the first of them.
TYPED_TEST(FileSystemTest, SeekTellsTheSizeAndCutBackSetsIt) {
  this->files_.Put("data", "0123456789");
  FileSystem& files = this->files_.files();
  FileHandle file;
  ASSERT_TRUE(files.Open(this->files_.Path("data"), OpenMode::MendExisting, &file).ok);
  int64_t position = -1;
  ASSERT_TRUE(files.Seek(file, 0, SeekFrom::End, &position).ok);
  EXPECT_EQ(position, 10);
  ASSERT_TRUE(files.CutBack(file, 4).ok);
  ASSERT_TRUE(files.Seek(file, 0, SeekFrom::Current, &position).ok);
  EXPECT_EQ(position, 4);
  ASSERT_TRUE(files.CutBack(file, 6).ok) << "a larger size grows the file";
  EXPECT_TRUE(files.Close(file).ok);
  EXPECT_EQ(this->files_.Get("data"), std::string("0123\0\0", 6));
}

TYPED_TEST(FileSystemTest, InspectTellsKindSizeAndIdentity) {
  this->files_.Put("data", "0123456789");
  // The same bytes and size as "data", so that the two can only be told apart by identity.
  this->files_.Put("other", "0123456789");
  this->files_.MakeFolder("folder");
  ASSERT_TRUE(this->files_.Link("link", "data"));
  FileSystem& files = this->files_.files();
  auto inspect = [&files](const ShortText& name) {
    FileFacts facts;
    EXPECT_TRUE(files.Inspect(name, &facts).ok) << name.c_str();
    return facts;
  };
  FileFacts data = inspect(this->files_.Path("data"));
  EXPECT_EQ(data.kind, FileKind::Regular);
  EXPECT_EQ(data.size, 10);
  // A missing file is an answer, not a failure: the lambda expects ok for every name, and only the
  // kind says Absent.
  EXPECT_EQ(inspect(this->files_.Path("absent")).kind, FileKind::Absent);
  EXPECT_EQ(inspect(this->files_.Path("folder")).kind, FileKind::Folder);
  EXPECT_EQ(inspect(this->files_.NullDevice()).kind, FileKind::DeviceOrPipe);
  EXPECT_TRUE(inspect(this->files_.Path("link")).identity == data.identity) << "a hard link";
  EXPECT_FALSE(inspect(this->files_.Path("other")).identity == data.identity);

  FileHandle file;
  // Facts taken through an open handle must match those taken by name, even when the file was
  // opened under its other name.
  ASSERT_TRUE(files.Open(this->files_.Path("link"), OpenMode::ReadExisting, &file).ok);
  FileFacts open;
  EXPECT_TRUE(files.InspectOpen(file, &open).ok);
  EXPECT_EQ(open.kind, FileKind::Regular);
  EXPECT_EQ(open.size, 10);
  EXPECT_TRUE(open.identity == data.identity);
  EXPECT_TRUE(files.Close(file).ok);
}

TYPED_TEST(FileSystemTest, TheLogsOpensTakeOnlyAnOrdinaryFile) {
  FileSystem& files = this->files_.files();
  const ShortText device = this->files_.NullDevice();
  FileHandle file;
  for (OpenMode mode : {OpenMode::ReadExisting, OpenMode::WriteExisting, OpenMode::ReadWriteAlways,
                        OpenMode::MendExisting}) {
    SCOPED_TRACE(static_cast<int>(mode));
    IoResult opened = files.Open(device, mode, &file);
    EXPECT_FALSE(opened.ok);
    // Reached only when the expectation above has failed; it closes the handle before the next
    // mode reuses the variable.
    if (opened.ok) files.Close(file);
  }
  // The text modes do accept a device, so a caller that needs to know what it got must ask
  // InspectOpen.
  for (OpenMode mode : {OpenMode::RewriteText, OpenMode::RewriteTextHere, OpenMode::OpenText}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ASSERT_TRUE(files.Open(device, mode, &file).ok);
    FileFacts facts;
    EXPECT_TRUE(files.InspectOpen(file, &facts).ok);
    EXPECT_EQ(facts.kind, FileKind::DeviceOrPipe);
    EXPECT_TRUE(files.Close(file).ok);
  }
}

using Names = std::vector<std::string>;

// New contents of a new name or of an existing file, made lasting or not,
// stand under the name alone once committed.
TYPED_TEST(FileSystemTest, AReplacingFileTakesTheNamesPlaceAndLeavesNothingElse) {
  FileSystem& files = this->files_.files();
  this->files_.Put("old.txt", "the old bytes");
  // "new.txt" is absent only on its first pass; the lasting pass then replaces the file that the
  // first one made. "old.txt" exists in both.
  for (const char* name : {"new.txt", "old.txt"}) {
    for (bool lasting : {false, true}) {
      SCOPED_TRACE(std::string(name) + (lasting ? " lasting" : ""));
      ReplacingFile file(files);
      ASSERT_TRUE(file.Create(this->files_.Path(name)).ok);
      EXPECT_FALSE(file.straight());
      ASSERT_TRUE(file.WriteAll("first ").ok);
      // The second piece is much larger than the first, and the result must hold both in order,
      // with no other name left in the folder.
      ASSERT_TRUE(file.WriteAll(std::string(70000, 'x')).ok);
      ASSERT_TRUE(file.Commit(lasting).ok);
      EXPECT_EQ(this->files_.Get(name), "first " + std::string(70000, 'x'));
      EXPECT_EQ(this->files_.Names(), (Names{"new.txt", "old.txt"}));
    }
  }
}

// A replacement that is never committed, as after a write that failed,
// leaves the old file whole and nothing beside it.
TYPED_TEST(FileSystemTest, AReplacementNotCommittedLeavesTheOldFileWhole) {
  this->files_.Put("old.txt", "the old bytes");
  {
    // The inner block destroys the ReplacingFile without a Commit, so the checks after it see what
    // its destructor leaves behind.
    ReplacingFile file(this->files_.files());
    ASSERT_TRUE(file.Create(this->files_.Path("old.txt")).ok);
    ASSERT_TRUE(file.WriteAll("half of the new").ok);
  }
  EXPECT_EQ(this->files_.Get("old.txt"), "the old bytes");
  EXPECT_EQ(this->files_.Names(), (Names{"old.txt"}));
}

TYPED_TEST(FileSystemTest, AReadOnlyFileIsNotReplaced) {
  this->files_.Put("kept.txt", "the old bytes");
  // Refused by its read-only mark alone, even where the system would let this
  // process write it (root under Wine).
  this->files_.WriteProtect("kept.txt");
  // The refusal must come from Create, before any new contents are written, and must leave no
  // second name.
  ReplacingFile file(this->files_.files());
  EXPECT_FALSE(file.Create(this->files_.Path("kept.txt")).ok);
  EXPECT_EQ(this->files_.Get("kept.txt"), "the old bytes");
  EXPECT_EQ(this->files_.Names(), (Names{"kept.txt"}));
}

// A rename would put a plain file in the place of a device.
TYPED_TEST(FileSystemTest, ADeviceIsWrittenStraight) {
  FileSystem& files = this->files_.files();
  const ShortText device = this->files_.NullDevice();
  // Create finds the device and sets straight, so WriteAll goes to the device itself. A lasting
  // Commit must succeed there too, and the name must still be a device afterwards.
  ReplacingFile file(files);
  ASSERT_TRUE(file.Create(device).ok);
  EXPECT_TRUE(file.straight());
  EXPECT_TRUE(file.WriteAll("to nowhere").ok);
  EXPECT_TRUE(file.Commit(/*lasting=*/true).ok);
  FileFacts facts;
  ASSERT_TRUE(files.Inspect(device, &facts).ok);
  EXPECT_EQ(facts.kind, FileKind::DeviceOrPipe);
}

// Positions stay within signed 32 bits. A sparse file stands in for a full
// log, so that nothing of its size is written.
TEST(PlatformFileSystemTest, TheLogEndsAtTheLargest32BitSize) {
  // Made here directly, without the typed fixture, so this test runs on real files only.
  PlatformFiles files;
  const int64_t kMax = 2147483647;
  FileHandle file;
  ASSERT_TRUE(files.files().Open(files.Path("full.log"), OpenMode::OpenText, &file).ok);
  // Growing an empty file with CutBack gives it its size without writing its bytes. Eight bytes of
  // room are left below the limit: a title of four letters needs 9 and is refused, leaving the
  // size unchanged, while three letters need 8 and fill the log exactly.
  ASSERT_TRUE(files.files().CutBack(file, kMax - 8).ok);
  files.files().Close(file);

  AppendPlayRecord(files.files(), files.Path("full.log"), 1,
                   "abcd");  // 9 bytes: past the end
  EXPECT_EQ(fs::file_size(files.Path("full.log").c_str()), static_cast<uintmax_t>(kMax - 8));
  AppendPlayRecord(files.files(), files.Path("full.log"), 1,
                   "abc");  // 8 bytes: exactly full
  EXPECT_EQ(fs::file_size(files.Path("full.log").c_str()), static_cast<uintmax_t>(kMax));

  ASSERT_TRUE(files.files().Open(files.Path("full.log"), OpenMode::MendExisting, &file).ok);
  // Now the file is 100 bytes longer than a position may reach, and the reader must report the
  // limit instead of the real size.
  ASSERT_TRUE(files.files().CutBack(file, kMax + 100).ok);
  files.files().Close(file);
  PlayLogReader reader(files.files());
  reader.Open(files.Path("full.log"));
  EXPECT_EQ(reader.Size(), kMax);
}

}  // namespace
