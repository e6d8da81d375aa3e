#include "export/export_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/code_page_table.h"
#include "common/packed_date_time.h"
#include "common/parallel_work.h"
#include "common/play_log.h"
#include "common/record_walk.h"
#include "common/replacing_file.h"
#include "common/scoped_file.h"
#include "common/short_text.h"
#include "common/version.h"
#include "common/wall_clock_time.h"
#include "export/export_format.h"
#include "export/export_options.h"
#include "export/file_head.h"
#include "export/history_input.h"
#include "export/listen_mark.h"
#include "export/listen_play_source.h"
#include "export/listen_play_stream.h"
#include "export/listen_plays.h"
#include "export/merged_history.h"
#include "export/output_buffer.h"
#include "export/play_log_source.h"
#include "export/service_limits.h"
#include "export/since_mark.h"
#include "export/title_text.h"

namespace {

class StandardOutputSink : public OutputSink {
 public:
  explicit StandardOutputSink(ExportSystem& system) : system_(system) {}
  IoResult WriteAll(std::string_view bytes) override { return system_.WriteStandardOutput(bytes); }

 private:
  ExportSystem& system_;
};

// The new export beside FILE (or FILE itself for a device or pipe), put in
// FILE's place by Commit and otherwise removed.
class ReplacingFileSink : public OutputSink {
 public:
  explicit ReplacingFileSink(FileSystem& files) : file_(files) {}
  IoResult Create(const ShortText& name) { return file_.Create(name); }
  IoResult WriteAll(std::string_view bytes) override { return file_.WriteAll(bytes); }
  // `replaces`: FILE holds an older export, which must not be lost to a
  // crash; a new name has nothing to lose and is not waited for.
  IoResult Commit(bool replaces) { return file_.Commit(replaces); }

 private:
  ReplacingFile file_;
};

// Bytes read of the log as a percentage, on a terminal, once a run has
// taken a second; each change of the figure rewrites the line.
class Progress {
 public:
  Progress(ExportSystem& system, const std::string& log)
      : system_(system),
        log_(log),
        shown_(system.StandardErrorIsTerminal()),
        start_(shown_ ? system.Milliseconds() : 0) {}
  ~Progress() { Clear(); }

  // Blanks the line shown, so that what follows on standard error starts clean.
  void Clear() {
    if (percent_ >= 0) system_.WriteStandardError("\r" + std::string(line_length_, ' ') + "\r");
    percent_ = -1;
    shown_ = false;
  }

  // False where no progress is ever shown (standard error is no terminal).
  bool active() const { return shown_; }

  void Show(int64_t position, int64_t size) {
    if (!shown_ || size <= 0) return;
    if (percent_ < 0 && system_.Milliseconds() - start_ < 1000) return;
    int percent = static_cast<int>(position * 100 / size);
    if (percent == percent_) return;
    percent_ = percent;
    std::string line = "plogx: reading " + log_ + ": " + std::to_string(percent) + "%";
    line_length_ = line.size();
    system_.WriteStandardError("\r" + line);
  }

 private:
  ExportSystem& system_;
  const std::string& log_;
  bool shown_;
  int64_t start_;
  int percent_ = -1;
  size_t line_length_ = 0;
};

// Hands each play of the history to the format unless --from, --to or
// --min-seconds leave it out.
class PlayFilter {
 public:
  PlayFilter(const ExportOptions& options, ExportFormat& format)
      : options_(options), format_(format) {}

  void Add(const HistoryPlay& entry) {
    const ListenPlay& listen = entry.play;
    if (!WithinDates(listen.local_time) || Skipped(entry)) return;
    play_.stamp = entry.stamp != 0 ? entry.stamp : StampOf(listen.local_time);
    play_.seconds_to_next = entry.seconds_to_next;
    SeeListenPlay(listen, &play_);
    format_.Add(play_);
  }

 private:
  bool WithinDates(WallClockTime local) const {
    int64_t day = local / kSecondsPerDay;
    return !(options_.from_day && day < *options_.from_day) &&
           !(options_.to_day && day > *options_.to_day);
  }
  // Played less than --min-seconds where the time played is known, else
  // followed within it by what came next in its input.
  bool Skipped(const HistoryPlay& entry) const {
    if (entry.play.played_ms >= 0) return entry.play.played_ms < options_.min_seconds * 1000;
    return entry.seconds_to_next >= 0 && entry.seconds_to_next < options_.min_seconds;
  }

  // A listen's stamp from its local time, its date worked out once a day.
  PackedDateTime StampOf(WallClockTime local) {
    const int64_t day = local / kSecondsPerDay - (local % kSecondsPerDay < 0 ? 1 : 0);
    if (day != day_) {
      day_ = day;
      date_ = CivilFromTime(day * kSecondsPerDay);
    }
    const int64_t seconds = local - day * kSecondsPerDay;
    date_.hour = static_cast<int32_t>(seconds / 3600);
    date_.minute = static_cast<int32_t>(seconds / 60 % 60);
    date_.second = static_cast<int32_t>(seconds % 60);
    return PackDateTime(date_);
  }

  const ExportOptions& options_;
  ExportFormat& format_;
  Play play_;
  int64_t day_ = INT64_MIN;
  DateTimeParts date_;  // of day_
};

// One input of the run: a play log or a listen log in order read as it
// streams, or plays read whole.
struct Input {
  InputPlays whole;
  std::unique_ptr<PlayLogSource> play_log;
  std::unique_ptr<ListenPlayStream> stream;
  std::unique_ptr<ListenPlaySource> listens;
  PlaySource& source() {
    if (play_log) return *play_log;
    if (stream) return *stream;
    return *listens;
  }
};

// The line that tells of `damaged` lines skipped in `log`; none for none.
std::string DamageNote(const std::string& log, InputKind kind, int64_t damaged) {
  if (damaged == 0) return "";
  const char* what =
      kind == InputKind::ListenBrainzArray ? " damaged listens of " : " damaged lines of ";
  return "plogx: skipped " + std::to_string(damaged) + what + log + "\n";
}

class Run {
 public:
  Run(FileSystem& files, ExportSystem& system, LocalZone& zone)
      : files_(files), system_(system), zone_(zone) {}

  int Export(const ExportOptions& options);

 private:
  int Fail(int code, const std::string& line) {
    system_.WriteStandardError("plogx: " + line + "\n");
    return code;
  }
  std::string Reason(uint32_t error_code) { return system_.ErrorText(error_code); }
  int RefuseOutput(const std::string& name, IoResult looked, const FileFacts& facts);
  bool SameFile(const std::string& one, const std::string& other) {
    FileFacts first, second;
    return files_.Inspect(ShortText(one), &first).ok && first.kind == FileKind::Regular &&
           files_.Inspect(ShortText(other), &second).ok && second.kind == FileKind::Regular &&
           first.identity == second.identity;
  }
  int LoadMark(const ExportOptions& options, const FileFacts& log, const FileFacts& output,
               ListenMark* mark, bool* exists);

  int CheckOtherInput(const std::string& log, const FileFacts* output, const std::string& mark);
  int OpenInput(const std::string& log, RecordWalk* walk);
  int KnowInputs(const std::vector<std::string>& logs, std::vector<InputKind>* kinds);
  int ReadInput(const std::string& log, InputKind kind, const CodePageEncoder& encoder,
                Input* input, std::string* notes);
  int FailInput(const std::string& log, InputKind kind, StreamStatus status, uint32_t error_code);

  FileSystem& files_;
  ExportSystem& system_;
  LocalZone& zone_;
};

// kExitDone when `log`, an input after the first, may be read and neither the
// output (`*output` where to a file) nor the mark leads into it; else the exit
// code, its line written.
int Run::CheckOtherInput(const std::string& log, const FileFacts* output, const std::string& mark) {
  if (log.size() > ShortText::kMaxLength) {
    return Fail(kExitLog, "cannot open play log " + log + ": the name is longer than 255 bytes");
  }
  if (system_.StreamMayReach(StandardStream::Error, log)) return kExitOutput;
  if (!output && system_.StreamMayReach(StandardStream::Output, log)) {
    return Fail(kExitOutput, "will not write standard output: it is the play log " + log);
  }
  FileFacts facts;
  if (output && files_.Inspect(ShortText(log), &facts).ok && facts.kind == FileKind::Regular &&
      output->kind == FileKind::Regular && facts.identity == output->identity) {
    return Fail(kExitOutput, "will not write the output: it is the play log " + log);
  }
  if (!mark.empty() && mark.size() <= ShortText::kMaxLength && SameFile(mark, log)) {
    return Fail(kExitOutput, "will not write mark " + mark + ": it is the play log " + log);
  }
  return kExitDone;
}

// kExitDone with `log` opened by `*walk`; else the exit code, its line
// written. A log is read more than once (a play log to learn its order
// first): a pipe or a device is refused by its name, never opened.
int Run::OpenInput(const std::string& log, RecordWalk* walk) {
  FileFacts facts;
  if (files_.Inspect(ShortText(log), &facts).ok &&
      (facts.kind == FileKind::DeviceOrPipe || facts.kind == FileKind::Other)) {
    return Fail(kExitLog, "cannot read " + log + ": it is not a file");
  }
  walk->Open(ShortText(log));
  if (walk->status() != StreamStatus::Ok) {
    return Fail(kExitLog, "cannot open play log " + log + ": " + Reason(walk->error_code()));
  }
  return kExitDone;
}

// kExitDone with the kind of each of `logs` in `*kinds`, each opened as a
// file on a disk and its first bytes read once; else the exit code, its line
// written.
int Run::KnowInputs(const std::vector<std::string>& logs, std::vector<InputKind>* kinds) {
  for (const std::string& log : logs) {
    RecordWalk walk(files_);
    int refused = OpenInput(log, &walk);
    if (refused != kExitDone) return refused;
    walk.Close();
    InputKind kind = InputKind::PlayLog;
    IoResult known = KnowInput(files_, log, &kind);
    if (!known.ok) {
      return Fail(kExitLog, "cannot read play log " + log + ": " + Reason(known.error_code));
    }
    kinds->push_back(kind);
  }
  return kExitDone;
}

// `log`, whatever its kind, opened as `*input`: a play log to stream, any
// other read whole; a line for `*notes` where damaged lines were skipped.
int Run::ReadInput(const std::string& log, InputKind kind, const CodePageEncoder& encoder,
                   Input* input, std::string* notes) {
  if (kind == InputKind::PlayLog) {
    input->play_log = std::make_unique<PlayLogSource>(files_, zone_);
    input->play_log->Open(ShortText(log));
    if (input->play_log->failed()) {
      const char* what = input->play_log->status() == StreamStatus::OpenFailed ? "open" : "read";
      return Fail(kExitLog, std::string("cannot ") + what + " play log " + log + ": " +
                                Reason(input->play_log->error_code()));
    }
    return kExitDone;
  }
  if (kind == InputKind::ListenLog) {
    // A log in order streams: its first plays go out while the rest is read.
    FileFacts facts;
    const int64_t size = files_.Inspect(ShortText(log), &facts).ok ? facts.size : 0;
    const int processors = ProcessorCount();
    const int threads = ListenLogThreads(processors);
    input->stream = std::make_unique<ListenPlayStream>(files_, ShortText(log), encoder);
    // Its readers leave one processor to the export.
    if (input->stream->Start(ListenLogRanges(size), std::max(threads - 1, 1), 2 * threads)) {
      input->whole.listen_log = true;
      return kExitDone;
    }
    input->stream.reset();
  }
  InputRead read = ReadHistoryInput(files_, log, kind, encoder, zone_, &input->whole);
  if (read.status != StreamStatus::Ok) return FailInput(log, kind, read.status, read.error_code);
  *notes = DamageNote(log, kind, read.damaged);
  input->listens = std::make_unique<ListenPlaySource>(input->whole.plays);
  return kExitDone;
}

// The exit code of a failed reading of `log`, its line written.
int Run::FailInput(const std::string& log, InputKind kind, StreamStatus status,
                   uint32_t error_code) {
  const char* what = status == StreamStatus::OpenFailed ? "cannot open " : "cannot read ";
  return Fail(kExitLog,
              what + std::string(InputKindName(kind)) + " " + log + ": " + Reason(error_code));
}

// kExitDone when `name`, as `looked` and `facts` found it, may take the
// export; else the exit code, its line written. Nothing but a device, a pipe,
// an empty file or an export of plogx is replaced: two names swapped must not
// cost a history or a document.
int Run::RefuseOutput(const std::string& name, IoResult looked, const FileFacts& facts) {
  if (!looked.ok) {
    return Fail(kExitOutput, "cannot write " + name + ": " + Reason(looked.error_code));
  }
  if (facts.kind == FileKind::Folder) {
    return Fail(kExitOutput, "will not write " + name + ": it is a folder");
  }
  if (facts.kind == FileKind::Other) {
    return Fail(kExitOutput, "will not write " + name + ": it is neither a file nor a device");
  }
  if (facts.kind != FileKind::Regular || facts.size == 0) return kExitDone;
  std::string head;
  IoResult read = ReadFileHead(files_, name, kExportOpeningLength, &head);
  if (!read.ok) return Fail(kExitOutput, "cannot read " + name + ": " + Reason(read.error_code));
  if (!BeginsAsAnExport(head)) {
    return Fail(kExitOutput, "will not replace " + name + ": it is not an export of plogx");
  }
  return kExitDone;
}

// kExitDone with `*mark` read from the file --since-mark names (none yet
// where it does not exist); else the exit code, its line written. The mark
// is never the log or the export, by whatever name or link.
int Run::LoadMark(const ExportOptions& options, const FileFacts& log, const FileFacts& output,
                  ListenMark* mark, bool* exists) {
  const std::string& name = options.since_mark;
  if (name.size() > ShortText::kMaxLength) {
    return Fail(kExitLog, "cannot read mark " + name + ": the name is longer than 255 bytes");
  }
  FileFacts facts;
  IoResult looked = files_.Inspect(ShortText(name), &facts);
  if (!looked.ok) {
    return Fail(kExitLog, "cannot read mark " + name + ": " + Reason(looked.error_code));
  }
  const bool regular = facts.kind == FileKind::Regular;
  if (regular && log.kind == FileKind::Regular && facts.identity == log.identity) {
    return Fail(kExitOutput,
                "will not write mark " + name + ": it is the play log " + options.play_log);
  }
  if (options.output.empty() && system_.StreamMayReach(StandardStream::Output, name)) {
    return Fail(kExitOutput, "will not write standard output: it is the mark " + name);
  }
  if (name == options.output ||
      (regular && output.kind == FileKind::Regular && facts.identity == output.identity)) {
    return Fail(kExitUsage, "the mark " + name + " is the output " + options.output);
  }
  *exists = facts.kind != FileKind::Absent;
  *mark = ListenMark();
  if (!*exists) return kExitDone;
  if (!regular) return Fail(kExitLog, "cannot read mark " + name + ": it is not a file");
  std::string text;
  IoResult read = ReadFileHead(files_, name, kLongestMarkText + 1, &text);
  if (!read.ok) return Fail(kExitLog, "cannot read mark " + name + ": " + Reason(read.error_code));
  std::optional<ListenMark> parsed = ParseListenMark(text);
  if (!parsed || text.size() > kLongestMarkText) {
    return Fail(kExitLog, "cannot read mark " + name + ": it is not a mark of plogx");
  }
  *mark = *parsed;
  return kExitDone;
}

int Run::Export(const ExportOptions& options) {
  const std::string& log = options.play_log;
  const bool to_file = !options.output.empty();
  // Nothing of the run, its export, its progress or its messages, ever lands
  // in the log, and where a stream may lead into it nothing is written there.
  if (system_.StreamMayReach(StandardStream::Error, log)) {
    if (!system_.StreamMayReach(StandardStream::Output, log)) {
      system_.WriteStandardOutput("plogx: standard error leads into the play log " + log +
                                  "; nothing was written\n");
    }
    return kExitOutput;
  }
  if (!to_file && system_.StreamMayReach(StandardStream::Output, log)) {
    return Fail(kExitOutput, "will not write standard output: it is the play log " + log);
  }
  TitleText text;
  const int code_page = options.code_page ? *options.code_page : SystemOemCodePage();
  // A title is never written raw to a terminal: it may carry escape codes.
  if (!text.Load(code_page, options.output.empty() && system_.StandardOutputIsTerminal())) {
    return Fail(kExitUsage, "code page " + std::to_string(code_page) +
                                " is not a single-byte code page known here");
  }
  if (log.size() > ShortText::kMaxLength) {
    return Fail(kExitLog, "cannot open play log " + log + ": the name is longer than 255 bytes");
  }
  RecordWalk walk(files_);
  int refused_log = OpenInput(log, &walk);
  if (refused_log != kExitDone) return refused_log;

  const std::string shown_output = to_file ? options.output : "standard output";
  if (to_file && options.output.size() > ShortText::kMaxLength) {
    return Fail(kExitOutput,
                "cannot write " + shown_output + ": the name is longer than 255 bytes");
  }
  // The export file never takes the place of the log, by whatever name or link.
  FileFacts log_facts, out_facts;
  IoResult looked = files_.Inspect(ShortText(log), &log_facts);
  IoResult out_looked;
  if (to_file) out_looked = files_.Inspect(ShortText(options.output), &out_facts);
  if (to_file && looked.ok && out_looked.ok && log_facts.kind == FileKind::Regular &&
      out_facts.kind == FileKind::Regular && log_facts.identity == out_facts.identity) {
    return Fail(kExitOutput, "will not write " + shown_output + ": it is the play log " + log);
  }
  for (size_t i = 1; i < options.logs.size(); ++i) {
    int refused =
        CheckOtherInput(options.logs[i], to_file ? &out_facts : nullptr, options.since_mark);
    if (refused != kExitDone) return refused;
  }
  if (to_file) {
    int refused = RefuseOutput(options.output, out_looked, out_facts);
    if (refused != kExitDone) return refused;
  }
  const bool marked = !options.since_mark.empty();
  ListenMark mark;
  bool mark_exists = false;
  if (marked) {
    int refused = LoadMark(options, looked.ok ? log_facts : FileFacts(),
                           out_looked.ok ? out_facts : FileFacts(), &mark, &mark_exists);
    if (refused != kExitDone) return refused;
  }
  StandardOutputSink standard_output(system_);
  ReplacingFileSink file(files_);
  if (to_file) {
    IoResult created = file.Create(ShortText(options.output));
    if (!created.ok) {
      return Fail(kExitOutput, "cannot write " + shown_output + ": " + Reason(created.error_code));
    }
  }
  std::vector<InputKind> kinds;
  int unknown = KnowInputs(options.logs, &kinds);
  if (unknown != kExitDone) return unknown;
  // The CSV has the listen columns where an input tells more than a play log.
  const bool listen_columns =
      options.format == FormatKind::Csv &&
      std::any_of(kinds.begin(), kinds.end(), [](InputKind k) { return k != InputKind::PlayLog; });
  OutputBuffer out(to_file ? static_cast<OutputSink&>(file) : standard_output);
  std::unique_ptr<ExportFormat> format =
      MakeExportFormat(options.format, text, out, listen_columns);
  ServiceLimits limits(*format, options.format, options.all_plays, system_.UtcSeconds());
  SinceMark since(limits, mark);
  ExportFormat& first = marked ? static_cast<ExportFormat&>(since) : limits;
  PlayFilter plays(options, first);
  Progress progress(system_, log);

  first.Begin();
  walk.Close();
  CodePageEncoder encoder;
  encoder.Load(code_page);  // TitleText took the same page
  std::vector<std::string> damage_notes(options.logs.size());
  std::vector<Input> inputs(options.logs.size());
  MergedHistory history;
  for (size_t i = 0; i < inputs.size(); ++i) {
    int failed = ReadInput(options.logs[i], kinds[i], encoder, &inputs[i], &damage_notes[i]);
    if (failed != kExitDone) return failed;
    history.Add(inputs[i].source(), inputs[i].whole.listen_log);
  }
  // The progress of one play log, the case that may take long.
  const PlayLogSource* shown = inputs.size() == 1 ? inputs[0].play_log.get() : nullptr;
  const HistoryPlay* play;
  for (uint32_t count = 0; out.ok() && history.Next(&play); ++count) {
    if (count % 4096 == 0 && shown && progress.active()) {
      progress.Show(shown->position(), shown->size());
    }
    plays.Add(*play);
  }
  progress.Clear();
  for (size_t i = 0; i < inputs.size(); ++i) {
    const PlayLogSource* source = inputs[i].play_log.get();
    if (source && source->failed()) {
      return Fail(kExitLog,
                  "cannot read play log " + options.logs[i] + ": " + Reason(source->error_code()));
    }
    // A listen log that streams is known whole only now.
    if (const ListenPlayStream* stream = inputs[i].stream.get()) {
      const ListenLogRead& read = stream->read();
      if (read.status == StreamStatus::OpenFailed || read.status == StreamStatus::AccessFailed) {
        return FailInput(options.logs[i], kinds[i], read.status, read.error_code);
      }
      damage_notes[i] = DamageNote(options.logs[i], kinds[i], read.damaged);
    }
  }
  first.End();
  out.Flush();
  if (!out.ok()) {
    // A reader that stops early (`plogx big.log | head`) only ends the export.
    if (!to_file && system_.ReaderIsGone(out.error_code())) return kExitDone;
    return Fail(kExitOutput, "cannot write " + shown_output + ": " + Reason(out.error_code()));
  }
  if (to_file) {
    IoResult committed = file.Commit(out_facts.kind != FileKind::Absent);
    if (!committed.ok) {
      return Fail(kExitOutput,
                  "cannot write " + shown_output + ": " + Reason(committed.error_code));
    }
  }
  if (marked && !mark_exists && to_file && SameFile(options.since_mark, options.output)) {
    // Two names of one file that neither existed before (new.jsonl, ./new.jsonl).
    return Fail(kExitUsage, "the mark " + options.since_mark + " is the output " + options.output);
  }
  if (marked && (!mark_exists || since.last() != mark)) {
    IoResult saved = WriteListenMark(files_, options.since_mark, since.last());
    if (!saved.ok) {
      return Fail(kExitOutput,
                  "cannot write mark " + options.since_mark + ": " + Reason(saved.error_code));
    }
  }
  std::string notes;
  for (const std::string& note : damage_notes) notes += note;
  if (!notes.empty()) system_.WriteStandardError(notes);
  for (const std::string& note : limits.Notes()) {
    system_.WriteStandardError("plogx: " + note + "\n");
  }
  return kExitDone;
}

// --help and --version: a reader that stops early is no failure either.
int Answer(ExportSystem& system, std::string_view text) {
  IoResult written = system.WriteStandardOutput(text);
  return written.ok || system.ReaderIsGone(written.error_code) ? kExitDone : kExitOutput;
}

}  // namespace

int RunExport(const std::vector<std::string>& words, FileSystem& files, ExportSystem& system,
              LocalZone& zone) {
  ParsedOptions parsed = ParseExportOptions(words);
  if (!parsed.ok) {
    system.WriteStandardError("plogx: " + parsed.error + "; see plogx --help\n");
    return kExitUsage;
  }
  switch (parsed.options.action) {
    case ExportAction::Help: return Answer(system, kPlogxUsage);
    case ExportAction::Version: return Answer(system, "plogx " PLOG_VERSION "\n");
    case ExportAction::Export: break;
  }
  return Run(files, system, zone).Export(parsed.options);
}
