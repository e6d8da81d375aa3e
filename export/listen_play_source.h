// The plays of an input read whole (a listen log), given out in UTC order:
// as they stand where they are in order, else stably sorted. Each play's
// seconds to the next are those to the input's next play in the input's own
// order.
#ifndef PLOG_EXPORT_LISTEN_PLAY_SOURCE_H_
#define PLOG_EXPORT_LISTEN_PLAY_SOURCE_H_

#include <cstdint>
#include <vector>

#include "export/play_source.h"
#include "export/stored_plays.h"

class ListenPlaySource : public PlaySource {
 public:
  // `plays` outlives the source.
  explicit ListenPlaySource(const StoredPlays& plays);

  bool Next(HistoryPlay* next) override;

 private:
  const StoredPlays& plays_;
  std::vector<int64_t> seconds_to_next_;  // by place in plays_
  std::vector<uint32_t> order_;           // places in UTC order; empty: as they stand
  size_t given_ = 0;
};

#endif  // PLOG_EXPORT_LISTEN_PLAY_SOURCE_H_
