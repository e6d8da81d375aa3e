#include "export/listen_log_look.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/listen_line.h"
#include "common/listen_log.h"

// The look may see more than the reading takes, never less and never other:
// it reads the same lines of each range (ListenLogReader::NextLine, which
// passes over the same over-long lines and stops before the same line cut
// short), and a line's kind, id and time as the reading decodes them (the
// first of each key, in both). A line the reading refuses (a checksum that
// does not match, a begin without a title) is still counted here. So the
// reading's begins are some of the look's, and
//   - a subset of times in order is in order;
//   - a later line is matched with every range before it that holds a begin
//     of its id (the reading takes the latest, which is one of them), and a
//     later line the reading refuses only makes a reach longer: its range
//     waits longer, and gives the same.
// A line without the end every checksum needs is damaged for the reading
// too, and passed over. Any other line the look cannot read so (not the
// writer's form, a header aside) gives up: the log is then read whole.

struct ListenLogLook::Range {
  bool usable = true;
  int64_t first_second = INT64_MAX;  // of its begins, in the log's order
  int64_t last_second = INT64_MIN;
  bool in_order = true;
  std::vector<int64_t> begins;  // ids, sorted after the look
  std::vector<int64_t> later;   // ids of every other line

  void LookAt(FileSystem& files, const ShortText& name, int64_t from, int64_t to);
};

void ListenLogLook::Range::LookAt(FileSystem& files, const ShortText& name, int64_t from,
                                  int64_t to) {
  ListenLogReader reader(files);
  reader.Open(name, from, to);
  std::string_view line;
  ListenLineHead head;
  constexpr std::string_view kHeader = "{\"format\":";
  while (reader.NextLine(&line)) {
    if (line.empty() || line.substr(0, kHeader.size()) == kHeader) continue;  // never an event
    if (!ReadListenLineHead(line, &head)) {
      if (!EndsWithChecksum(line)) continue;  // damaged: a line cut short and ended, say
      usable = false;
      return;
    }
    if (head.kind != ListenEventKind::Begin) {
      later.push_back(head.id);
      continue;
    }
    // The second the reading gives the play, floor division as there.
    const int64_t second = head.utc_ms / 1000 - (head.utc_ms % 1000 < 0 ? 1 : 0);
    if (second < last_second) in_order = false;
    first_second = std::min(first_second, second);
    last_second = second;
    begins.push_back(head.id);
  }
  if (reader.status() != StreamStatus::Ok && reader.status() != StreamStatus::ReadShort) {
    usable = false;  // the reading reports it
  }
  if (!std::is_sorted(begins.begin(), begins.end())) {
    std::sort(begins.begin(), begins.end());
  }
}

ListenLogLook::ListenLogLook(FileSystem& files, const ShortText& name, std::vector<int64_t> starts,
                             int64_t size)
    : files_(files),
      name_(name),
      starts_(std::move(starts)),
      size_(size),
      ranges_(starts_.size()) {}

ListenLogLook::~ListenLogLook() = default;

bool ListenLogLook::LookAtNext() {
  const size_t at = next_.fetch_add(1);
  if (at >= starts_.size()) return false;
  const int64_t to = at + 1 < starts_.size() ? starts_[at + 1] : size_;
  ranges_[at].LookAt(files_, name_, starts_[at], to);
  looked_.fetch_add(1);
  return true;
}

bool ListenLogLook::done() const { return looked_.load() == ranges_.size(); }

ListenLogOrder ListenLogLook::Order(size_t most_ahead) const {
  ListenLogOrder outcome;
  const std::vector<Range>& ranges = ranges_;
  int64_t last_second = INT64_MIN;
  for (const Range& range : ranges) {
    if (!range.usable || !range.in_order || range.first_second < last_second) return outcome;
    if (!range.begins.empty()) last_second = range.last_second;
  }
  // Where the ranges' ids do not overlap (as the writer gives them, rising),
  // a later line's id can only be begun in the one range whose ids span it.
  std::vector<size_t> holding;  // ranges with begins, in order
  bool apart = true;
  for (size_t j = 0; j < ranges.size(); ++j) {
    if (ranges[j].begins.empty()) continue;
    if (!holding.empty() && ranges[holding.back()].begins.back() >= ranges[j].begins.front()) {
      apart = false;
    }
    holding.push_back(j);
  }
  const auto holds = [&](size_t j, int64_t id) {
    return std::binary_search(ranges[j].begins.begin(), ranges[j].begins.end(), id);
  };
  outcome.reach.resize(ranges.size());
  for (size_t k = 0; k < ranges.size(); ++k) outcome.reach[k] = k;
  for (size_t k = 0; k < ranges.size(); ++k) {
    for (int64_t id : ranges[k].later) {
      if (apart) {
        // Most later lines follow their begin in its range: no earlier
        // range holds an id this high.
        if (!ranges[k].begins.empty() && id >= ranges[k].begins.front()) continue;
        auto after = std::upper_bound(holding.begin(), holding.end(), id, [&](int64_t v, size_t j) {
          return v < ranges[j].begins.front();
        });
        if (after == holding.begin()) continue;
        const size_t j = *(after - 1);
        if (j < k && holds(j, id)) outcome.reach[j] = std::max(outcome.reach[j], k);
        continue;
      }
      for (size_t j = 0; j < k; ++j) {
        if (holds(j, id)) outcome.reach[j] = std::max(outcome.reach[j], k);
      }
    }
  }
  for (size_t k = 0; k < ranges.size(); ++k) {
    if (outcome.reach[k] - k > most_ahead) return outcome;
  }
  outcome.in_order = true;
  return outcome;
}
