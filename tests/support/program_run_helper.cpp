// A stand-in program for the tests of program_run: it does one thing, named
// by its first argument, so that each behaviour of running a program can be
// seen from outside.
//
//   args WORD...   writes each word in brackets: "[a b][c]"
//   exit N         ends with exit code N
//   bytes          writes bytes that a line-end translation would change
//   flood N        writes N bytes to standard output and to standard error,
//                  in turns, more than a pipe holds
//   touch NAME     creates the empty file NAME in its working folder
//   input          reads its input up to a "." and ends with the number of
//                  bytes before it
//   sleep          sleeps for a minute
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/process.h"
#include "tests/support/program_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> words = ProcessArguments(argc, argv);
  if (words.empty()) return 2;
  const std::string& action = words[0];
  if (action == "args") {
    std::string out;
    for (size_t i = 1; i < words.size(); ++i) out += "[" + words[i] + "]";
    return WriteAll(StandardStream::Output, out).ok ? 0 : 1;
  }
  if (action == "exit" && words.size() == 2) return std::atoi(words[1].c_str());
  if (action == "bytes") {
    return WriteAll(StandardStream::Output, std::string_view("a\nb\r\n\x1a\xff\0z", 9)).ok ? 0 : 1;
  }
  if (action == "flood" && words.size() == 2) {
    const std::string chunk(4096, 'x');
    for (long left = std::atol(words[1].c_str()); left > 0; left -= 4096) {
      std::string_view part(chunk.data(), left < 4096 ? left : 4096);
      if (!WriteAll(StandardStream::Output, part).ok || !WriteAll(StandardStream::Error, part).ok) {
        return 1;
      }
    }
    return 0;
  }
  if (action == "touch" && words.size() == 2) return WriteWholeFile(words[1], "") ? 0 : 1;
  if (action == "input") {
    int count = 0;
    for (int c = std::getchar(); c != EOF && c != '.'; c = std::getchar()) ++count;
    return count;
  }
  if (action == "sleep") {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
  }
  return 2;
}
