/*
 * Turns the words of the command line into a ParsedOptions. A first pass looks only for a request
 * for help or the version; a second sorts the words into logs and options and hands each value to
 * a small parser that gives nothing for bad text. The first mistake ends the parsing with its
 * message, and rules between options are checked once all words are read. An option given twice
 * keeps its last value, while logs add up in order.
 */
#include "export/export_options.h"

#include <string_view>

#include "common/wall_clock_time.h"

// The defaults, year range and format names told here are written out by hand, so a change to the
// parsers below needs one here too.
const char kPlogxUsage[] =
    "usage: plogx [--format csv|scrobbler|listenbrainz|html|play-log] [--from DATE]\n"
    "             [--to DATE] [--min-seconds N] [--code-page N] [--all-plays]\n"
    "             [--since-mark MARK] [-o FILE] LOG...\n"
    "       plogx -h | --help | --version\n"
    "\n"
    "Writes every play of the logs LOG (play logs, listen logs, scrobbler logs,\n"
    "ListenBrainz exports), merged oldest first, each play once, to standard output\n"
    "or FILE.\n"
    "  --format F       csv (the default), scrobbler (.scrobbler.log), listenbrainz\n"
    "                   (JSON Lines of listens), html (a page of charts) or play-log\n"
    "                   (a play log for plogds; needs -o)\n"
    "  --from, --to     only plays on these local dates, YYYY-MM-DD, both included,\n"
    "                   years 1980 to 2107\n"
    "  --min-seconds N  leave out a play played less than N seconds (where its input\n"
    "                   tells), else one its input's next play follows that soon\n"
    "  --code-page N    the OEM code page the titles were stored in (437, 850, 866,\n"
    "                   ...; 65001 for UTF-8); default: this system's\n"
    "  --all-plays      keep the listens ListenBrainz refuses (before 2002-10-01,\n"
    "                   skipped)\n"
    "  --since-mark MARK\n"
    "                   only the plays after the one the file MARK records (none\n"
    "                   yet: from the start); a complete export moves MARK to its\n"
    "                   last play\n"
    "  -o FILE          write FILE whole at the end: a failed run leaves it as it\n"
    "                   was; an existing FILE must be empty or an export of plogx\n"
    "Each long option also takes its value as --NAME=VALUE; -- ends the options.\n"
    "Exit codes: 0 done, 1 usage, 2 the log cannot be read, 3 the output cannot\n"
    "be written.\n";

namespace {

// A decimal number from `low` to `high`, digits only.
std::optional<int64_t> ParseCount(std::string_view text, int64_t low, int64_t high) {
  // Ten digits make at most 9999999999, so the sum below cannot overflow an int64_t. Leading zeros
  // count towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// YYYY-MM-DD of a real date within the years a stamp can hold.
std::optional<int64_t> ParseDay(std::string_view text) {
  // The length is fixed first, so the indexes and substr calls stay inside the text; 2026-2-3 is
  // refused for its missing zeros.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  std::optional<int64_t> year = ParseCount(text.substr(0, 4), 1980, 2107);
  std::optional<int64_t> month = ParseCount(text.substr(5, 2), 1, 12);
  std::optional<int64_t> day = ParseCount(text.substr(8, 2), 1, 31);
  if (!year || !month || !day) return std::nullopt;
  // Day 31 has passed for any month so far, so the date goes to days and back: a day that returns
  // changed does not exist.
  int64_t days = DaysFromCivil(static_cast<int32_t>(*year), static_cast<int32_t>(*month),
                               static_cast<int32_t>(*day));
  // 2026-02-30 would be March the 2nd.
  if (CivilFromTime(days * kSecondsPerDay).day != *day) return std::nullopt;
  return days;
}

// Names match exactly, so "CSV" is unknown.
std::optional<FormatKind> ParseFormat(std::string_view text) {
  if (text == "csv") return FormatKind::Csv;
  if (text == "scrobbler") return FormatKind::Scrobbler;
  if (text == "listenbrainz") return FormatKind::ListenBrainz;
  if (text == "html") return FormatKind::Html;
  if (text == "play-log") return FormatKind::PlayLog;
  return std::nullopt;
}

// `ok` keeps its default of false, and the options read so far are dropped.
ParsedOptions Refused(std::string error) {
  ParsedOptions parsed;
  parsed.error = std::move(error);
  return parsed;
}

}  // namespace

ParsedOptions ParseExportOptions(const std::vector<std::string>& words) {
  ParsedOptions parsed;
  ExportOptions& options = parsed.options;
  // --help and --version are answered whatever else the line holds.
  for (const std::string& word : words) {
    // Past "--" a word names a log: `plogx -- --help` exports a log called --help.
    if (word == "--") break;
    if (word == "--help" || word == "-h") options.action = ExportAction::Help;
    // Help replaces Version but Version never replaces Help, so with both given help wins in
    // either order.
    if (word == "--version" && options.action == ExportAction::Export) {
      options.action = ExportAction::Version;
    }
  }
  // Returns before the second pass, so `plogx --help --bogus` still shows the help and no log is
  // required.
  if (options.action != ExportAction::Export) {
    parsed.ok = true;
    return parsed;
  }
  bool logs_only = false;
  int logs = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    // The test for an empty word must precede word[0]. An empty word and a lone "-" both count as
    // log names.
    if (logs_only || word.empty() || word[0] != '-' || word == "-") {
      if (logs == 0) options.play_log = std::string(word);
      options.logs.emplace_back(word);
      ++logs;
      continue;
    }
    if (word == "--") {
      logs_only = true;
      continue;
    }
    // Matched whole because it takes no value: --all-plays=yes falls through and is refused as
    // unknown.
    if (word == "--all-plays") {
      options.all_plays = true;
      continue;
    }
    std::string_view name = word;
    // Unset differs from empty: `--from=` has an empty value and does not take the next word.
    std::optional<std::string_view> value;
    size_t equals = word.find('=');
    // Only long options split, and at the first "=": --since-mark=a=b names the file a=b, while
    // -o=FILE stays whole and is unknown.
    if (word.starts_with("--") && equals != std::string_view::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    }
    // Checked before a value is fetched, so an unknown last word is called unknown rather than
    // short of a value.
    if (name != "--format" && name != "--from" && name != "--to" && name != "--min-seconds" &&
        name != "--code-page" && name != "--since-mark" && name != "-o") {
      return Refused("unknown option " + std::string(word));
    }
    if (!value) {
      if (i + 1 == words.size()) return Refused(std::string(name) + " needs a value");
      // The next word is taken whatever it looks like: in `--from --to` the date is "--to", which
      // ParseDay refuses.
      value = words[++i];
    }
    std::string shown = std::string(name) + " " + std::string(*value);
    if (name == "--format") {
      std::optional<FormatKind> format = ParseFormat(*value);
      if (!format)
        return Refused("unknown format " + std::string(*value) +
                       " (csv, scrobbler, listenbrainz, html or play-log)");
      options.format = *format;
    } else if (name == "--from" || name == "--to") {
      std::optional<int64_t> day = ParseDay(*value);
      if (!day) return Refused("invalid date in " + shown + " (YYYY-MM-DD, 1980 to 2107)");
      (name == "--from" ? options.from_day : options.to_day) = day;
    } else if (name == "--min-seconds") {
      // The upper limit also keeps the product in milliseconds, at most 2147483647000, well within
      // int64_t when plays are filtered.
      std::optional<int64_t> seconds = ParseCount(*value, 0, 2147483647);
      if (!seconds) return Refused("invalid number in " + shown);
      options.min_seconds = *seconds;
    } else if (name == "--code-page") {
      // Only the range is checked here; whether the page is known shows when TitleText loads it.
      std::optional<int64_t> page = ParseCount(*value, 1, 65535);
      if (!page) return Refused("invalid code page in " + shown);
      options.code_page = static_cast<int>(*page);
    } else if (name == "--since-mark") {
      // An empty since_mark means no mark, so an empty name let through would silently export from
      // the start.
      if (value->empty()) return Refused("--since-mark needs a file name");
      options.since_mark = std::string(*value);
    } else {
      // Only -o can reach this branch. An empty output would mean standard output.
      if (value->empty()) return Refused("-o needs a file name");
      options.output = std::string(*value);
    }
  }
  // These checks wait for the end because options and logs may come in any order.
  if (logs == 0) return Refused("no play log given");
  // A play log on a terminal or in a pipe is no text, and nothing tells it
  // from the recorder's own afterwards.
  if (options.format == FormatKind::PlayLog && options.output.empty()) {
    return Refused("--format play-log needs -o FILE");
  }
  // Equal dates pass and select that single day.
  if (options.from_day && options.to_day && *options.from_day > *options.to_day) {
    return Refused("--from is after --to");
  }
  parsed.ok = true;
  return parsed;
}
