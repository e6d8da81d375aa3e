// The cost of one sampling step, without the player: an unchanged title (the
// step the recorder runs nearly every second) and a changed one (the now-
// playing file replaced by a rename and a record appended, on the real file
// system).
//
// Counters: `allocations` per step, counted by the replaced operator new, and
// `opens` per step, counted by a file system that passes every call on.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "common/clock.h"
#include "common/file_system.h"
#include "recorder/now_playing_file.h"
#include "recorder/recorder_arguments.h"
#include "recorder/sample_step.h"
#include "recorder/title_source.h"

namespace {

std::atomic<long> allocations{0};

// Passes every call on to the platform's files and counts the opens.
class CountingFileSystem : public FileSystem {
 public:
  IoResult Open(const ShortText& name, OpenMode mode, FileHandle* file) override {
    ++opens;
    return files_.Open(name, mode, file);
  }
  IoResult Read(FileHandle file, void* buffer, size_t size) override {
    return files_.Read(file, buffer, size);
  }
  IoResult Write(FileHandle file, const void* data, size_t size) override {
    return files_.Write(file, data, size);
  }
  IoResult Seek(FileHandle file, int64_t offset, SeekFrom from, int64_t* position) override {
    return files_.Seek(file, offset, from, position);
  }
  IoResult CutBack(FileHandle file, int64_t size) override { return files_.CutBack(file, size); }
  IoResult Close(FileHandle file) override { return files_.Close(file); }
  std::string LinkTarget(const ShortText& name) override { return files_.LinkTarget(name); }
  IoResult Inspect(const ShortText& name, FileFacts* facts) override {
    return files_.Inspect(name, facts);
  }
  IoResult InspectOpen(FileHandle file, FileFacts* facts) override {
    return files_.InspectOpen(file, facts);
  }
  IoResult CreateBeside(const std::string& name, std::string* temporary,
                        FileHandle* file) override {
    return files_.CreateBeside(name, temporary, file);
  }
  IoResult Flush(FileHandle file) override { return files_.Flush(file); }
  IoResult Rename(FileHandle file, const std::string& temporary, const std::string& name) override {
    return files_.Rename(file, temporary, name);
  }
  IoResult Remove(const std::string& name) override { return files_.Remove(name); }

  long opens = 0;

 private:
  FileSystem& files_ = PlatformFileSystem();
};

// Gives the same title every time, or one of two in turn.
class BenchmarkTitles : public TitleSource {
 public:
  explicit BenchmarkTitles(bool changing) : changing_(changing) {}
  PlayerState Read(PlayerTitle* title) override {
    flip_ = changing_ && !flip_;
    title->stored = flip_ ? ShortText("Artist - Another Title") : ShortText("Artist - Title");
    return PlayerState::Found;
  }

 private:
  bool changing_;
  bool flip_ = false;
};

void RunSteps(benchmark::State& state, bool changing) {
  std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  const std::string now_playing = folder + "/plogd-bench-np.txt";
  const std::string play_log = folder + "/plogd-bench-play.log";
  RecorderArguments arguments = RecorderArgumentsFromWords(
      {now_playing, "Now playing: ", " (via plog)", "Nothing is playing", play_log});
  CountingFileSystem files;
  BenchmarkTitles titles(changing);
  // The line replaced as the recorder does it: a new file renamed over the old.
  NowPlayingLine line;
  line.file = &PlatformNowPlayingFile(files);
  SampleStep step(arguments, titles, files, PlatformClock(), line);
  step.Run();  // the first step leaves the start value behind
  files.opens = 0;
  long allocations_before = allocations.load();
  for (auto _ : state) step.Run();
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations.load() - allocations_before),
                         benchmark::Counter::kAvgIterations);
  state.counters["opens"] =
      benchmark::Counter(static_cast<double>(files.opens), benchmark::Counter::kAvgIterations);
  std::remove(now_playing.c_str());
  std::remove(play_log.c_str());
}

void BM_SampleStepUnchangedTitle(benchmark::State& state) { RunSteps(state, false); }
void BM_SampleStepChangedTitle(benchmark::State& state) { RunSteps(state, true); }

BENCHMARK(BM_SampleStepUnchangedTitle);
BENCHMARK(BM_SampleStepChangedTitle);

}  // namespace

// GCC takes the free() below for a mismatch, not seeing that operator new
// itself is replaced and allocates with malloc().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

BENCHMARK_MAIN();
