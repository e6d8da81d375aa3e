/*
 * Writes to the standard streams, builds the version line and tells whether standard output or
 * standard error may lead into a given file. The check for the play log is the general one with
 * its wording filled in.
 */
#include "common/process.h"

#include "common/version.h"

#include "common/write_all.h"

IoResult WriteAll(StandardStream stream, std::string_view bytes) {
  return WriteAll(PlatformFileSystem(), StandardStreamFile(stream), bytes);
}

bool StreamsLeadIntoLog(std::string_view program, const std::string& log) {
  return StreamsLeadIntoFile(program, "the play log", log);
}

bool StreamsLeadIntoFile(std::string_view program, std::string_view what, const std::string& name) {
  const bool output = StreamMayReach(StandardStream::Output, name);
  const bool error = StreamMayReach(StandardStream::Error, name);
  if (!output && !error) return false;
  // Told where it can be: on the stream that does not lead into the file.
  if (!output || !error) {
    // When both streams lead into the file, no line is written and only the result tells it.
    std::string line(program);
    line += output ? ": standard output" : ": standard error";
    line += " leads into ";
    line += what;
    line += " " + name + "; nothing was written\n";
    // A refused write changes nothing: the result is true either way.
    WriteAll(output ? StandardStream::Error : StandardStream::Output, line);
  }
  return true;
}

std::string VersionLine(std::string_view program) {
  std::string line(program);
  line += " " PLOG_VERSION "\n";
  return line;
}
