// The parts of running programs that are the same on both targets.
#include "tests/support/program_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Removes the folders of MakeTempFolder when the test program ends. A folder
// that a program still holds open stays behind.
class TempFolders {
 public:
  ~TempFolders() {
    for (const std::filesystem::path& folder : folders_) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }
  void Add(const std::filesystem::path& folder) { folders_.push_back(folder); }

 private:
  std::vector<std::filesystem::path> folders_;
};

TempFolders& Folders() {
  static TempFolders folders;
  return folders;
}

}  // namespace

std::string MakeTempFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return std::string();
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path folder = base / ("plog-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder, error)) {
      Folders().Add(folder);
      return folder.string();
    }
    if (error) break;  // not merely taken
  }
  return std::string();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}
