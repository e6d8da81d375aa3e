/*
 * Checks running programs and handling whole files by starting a small helper program and
 * comparing what comes back. The helper's first argument picks one behaviour, and its exit code,
 * its output or a file it leaves is the evidence. RunProgram covers runs to the end; StartProgram
 * covers a child that is fed, waited for or killed while it runs.
 */
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kHelper[] = "program_run_helper";

TEST(ProgramRunTest, ExitCodesPassThrough) {
  for (int code : {0, 1, 2, 203, 252, 253, 254, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(RunProgram(kHelper, {"exit", std::to_string(code)}).exit_code, code);
  }
}

TEST(ProgramRunTest, EachArgumentArrivesAsOneWord) {
  const std::string long_word(300, 'w');
  ProgramResult result = RunProgram(
      kHelper, {"args", "plain", "two words", "tab\there", "x\x01y", "", "caf\xe9", long_word});
  EXPECT_EQ(result.exit_code, 0);
  // The empty word is no word to the programs, on both targets.
  EXPECT_EQ(result.out, "[plain][two words][tab\there][x\x01y][caf\xe9][" + long_word + "]");
}

TEST(ProgramRunTest, OutputArrivesAsRawBytes) {
  ProgramResult result = RunProgram(kHelper, {"bytes"});
  EXPECT_EQ(result.exit_code, 0);
  // The explicit length 9 keeps the zero byte and the "z" after it, which a plain literal would
  // lose.
  EXPECT_EQ(result.out, std::string("a\nb\r\n\x1a\xff\0z", 9));
  EXPECT_EQ(result.err, "");
}

TEST(ProgramRunTest, ReadsBothStreamsFullyWhenTheyExceedAPipe) {
  // The helper alternates 4096-byte chunks between the streams, so reading one stream to its end
  // before the other would leave both sides waiting.
  ProgramResult result = RunProgram(kHelper, {"flood", "1000000"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, std::string(1000000, 'x'));
  EXPECT_EQ(result.err, std::string(1000000, 'x'));
}

TEST(ProgramRunTest, RunsInTheWorkingFolderGiven) {
  std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  RunOptions options;
  options.working_folder = folder;
  EXPECT_EQ(RunProgram(kHelper, {"touch", "made-here"}, options).exit_code, 0);
  // An empty string means the file exists; a missing one would read as nullopt.
  EXPECT_EQ(ReadWholeFile(JoinPath(folder, "made-here")), "");
}

// The exit code is the count of bytes read before end of input.
TEST(ProgramRunTest, InputIsEmpty) { EXPECT_EQ(RunProgram(kHelper, {"input"}).exit_code, 0); }

TEST(ProgramRunTest, ProgramPastItsTimeIsKilled) {
  RunOptions options;
  options.timeout_ms = 300;
  ProgramResult result = RunProgram(kHelper, {"sleep"}, options);
  EXPECT_EQ(result.exit_code, -1);
}

TEST(ProgramRunTest, MissingProgramDoesNotStart) {
  EXPECT_EQ(RunProgram("no_such_program", {}).exit_code, -1);
  EXPECT_EQ(StartProgram("no_such_program", {}), nullptr);
}

TEST(ProgramRunTest, StartedProgramReadsItsInput) {
  std::unique_ptr<RunningProgram> program = StartProgram(kHelper, {"input"});
  ASSERT_NE(program, nullptr);
  EXPECT_GT(program->Id(), 0);
  ASSERT_TRUE(program->WriteInput("abc"));
  // The "." ends the helper's reading while the pipe is still open: 3 + 2 bytes give 5.
  ASSERT_TRUE(program->WriteInput("de."));
  EXPECT_EQ(program->Wait(20000), 5);
}

TEST(ProgramRunTest, StartedProgramCanBeKilled) {
  std::unique_ptr<RunningProgram> program = StartProgram(kHelper, {"sleep"});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->Wait(100), std::nullopt);
  program->Kill();
  // The code itself differs by target: 137 (128 + SIGKILL) on Linux, 1 on Windows.
  EXPECT_NE(program->Wait(20000), std::nullopt);
}

TEST(ProgramRunTest, WholeFilesRoundTripAsBytes) {
  std::string folder = MakeTempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(MakeTempFolder(), folder);
  const std::string path = JoinPath(folder, "bytes");
  EXPECT_EQ(ReadWholeFile(path), std::nullopt);
  const std::string bytes("1\r\n2\n\0\x1a\xff", 8);
  ASSERT_TRUE(WriteWholeFile(path, bytes));
  EXPECT_EQ(ReadWholeFile(path), bytes);
}

}  // namespace
