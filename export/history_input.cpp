/*
 * Tells the kind of a history file from its first bytes and reads every kind but a play log whole
 * into memory. KnowInput looks at the head and, for JSON, also cuts the first piece that is not
 * blank to see whether it is a listen. ReadHistoryInput takes the kind found there, picks the
 * reader for it and reduces the reader's outcome to an InputRead.
 */
#include "export/history_input.h"

#include <string_view>

#include "common/listen_line.h"
#include "common/listen_log.h"
#include "common/parallel_work.h"
#include "common/short_text.h"
#include "export/file_head.h"
#include "export/input_pieces.h"
#include "export/listen_brainz_input.h"
#include "export/scrobbler_input.h"
#include "export/utc_resolver.h"

namespace {

// Enough for every header line and for telling an empty array whole.
constexpr size_t kHeadBytes = 4096;

// `text` from its first byte that is no blank or byte-order mark.
std::string_view FromFirstSign(std::string_view text) {
  // The set holds the three bytes of the mark singly, so they are skipped in any order and mixed
  // with blanks.
  const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Whether the first piece of `name` cut as `cut` that is not blank holds a
// listen, in `*holds`; the system's refusal where it cannot be read.
IoResult FirstPieceHoldsAListen(FileSystem& files, const std::string& name, PieceCut cut,
                                bool* holds) {
  // Only the first piece with content decides; later ones are not looked at. A file of blanks
  // alone falls out of the loop with false, and so does a refused read, which the status then
  // tells apart.
  InputPieces pieces(files, cut);
  pieces.Open(ShortText(name));
  std::string_view piece;
  *holds = false;
  while (pieces.Next(&piece)) {
    if (FromFirstSign(piece).empty()) continue;
    *holds = HoldsAListen(piece);
    return IoResult();
  }
  IoResult read;
  read.ok = pieces.status() == StreamStatus::Ok;
  read.error_code = pieces.error_code();
  return read;
}

}  // namespace

IoResult KnowInput(FileSystem& files, const std::string& name, InputKind* kind) {
  std::string head, header;
  IoResult read = ReadFileHead(files, name, kHeadBytes, &head);
  *kind = InputKind::PlayLog;
  if (!read.ok) return read;
  EncodeListenHeader(&header);
  const std::string_view sign = FromFirstSign(head);
  // The headers are compared with the untouched head, so a blank or a mark before them leaves the
  // file a play log; only the JSON checks use the text after such bytes.
  if (std::string_view(head).substr(0, header.size()) == header) {
    *kind = InputKind::ListenLog;
  } else if (BeginsAsScrobblerLog(head)) {
    *kind = InputKind::ScrobblerLog;
  } else if (!sign.empty() && sign[0] == '{') {
    bool holds = false;
    read = FirstPieceHoldsAListen(files, name, PieceCut::Lines, &holds);
    if (holds) *kind = InputKind::ListenBrainzLines;
  } else if (!sign.empty() && sign[0] == '[') {
    const std::string_view rest = FromFirstSign(sign.substr(1));
    // A head shorter than kHeadBytes is the whole file, so "[ ]" followed by a line end is known
    // here as empty. With a full head more may follow the bracket, and the first value has to
    // decide.
    bool holds = head.size() < kHeadBytes && !rest.empty() && rest[0] == ']' &&
                 FromFirstSign(rest.substr(1)).empty();  // an empty array
    if (!holds) read = FirstPieceHoldsAListen(files, name, PieceCut::ArrayValues, &holds);
    if (holds) *kind = InputKind::ListenBrainzArray;
  }
  return read;
}

const char* InputKindName(InputKind kind) {
  switch (kind) {
    case InputKind::PlayLog: return "play log";
    case InputKind::ListenLog: return "listen log";
    case InputKind::ScrobblerLog: return "scrobbler log";
    case InputKind::ListenBrainzLines:
    case InputKind::ListenBrainzArray: return "ListenBrainz export";
  }
  return "play log";
}

InputRead ReadHistoryInput(FileSystem& files, const std::string& name, InputKind kind,
                           const CodePageEncoder& encoder, LocalZone& zone, InputPlays* input) {
  InputRead outcome;
  input->listen_log = kind == InputKind::ListenLog;
  // A play log leaves with Ok and no plays; only listen_log has been set.
  if (kind == InputKind::PlayLog) return outcome;
  StreamStatus status = StreamStatus::Ok;
  if (kind == InputKind::ListenLog) {
    FileFacts facts;
    // A failed Inspect counts as size 0 and is not reported here: the status of the read below
    // decides the outcome.
    const int64_t size = files.Inspect(ShortText(name), &facts).ok ? facts.size : 0;
    const int processors = ProcessorCount();
    const ListenLogRead read =
        ReadListenPlays(files, ShortText(name), encoder, ListenLogRanges(size),
                        ListenLogThreads(processors), &input->plays);
    outcome.damaged = read.damaged;
    status = read.status;
    outcome.error_code = read.error_code;
  } else {
    InputPieces pieces(
        files, kind == InputKind::ListenBrainzArray ? PieceCut::ArrayValues : PieceCut::Lines);
    pieces.Open(ShortText(name));
    UtcResolver resolver(zone);
    if (kind == InputKind::ScrobblerLog) {
      ReadScrobblerLog(pieces, encoder, resolver, &input->plays, &outcome.damaged);
    } else {
      ReadListenBrainzExport(pieces, encoder, resolver, &input->plays, &outcome.damaged);
    }
    // Taken after the reader has run, because the pieces are opened and read before their status
    // says how it ended.
    status = pieces.status();
    outcome.error_code = pieces.error_code();
  }
  // A line cut short at the end of a listen log is one still being written.
  if (status == StreamStatus::OpenFailed || status == StreamStatus::AccessFailed) {
    outcome.status = status;
  } else {
    // Any other status counts as a normal end, so its error code is cleared to match the Ok that
    // outcome keeps.
    outcome.error_code = 0;
  }
  return outcome;
}
