// What the listening services take, and the stage of a run that holds an
// export to it.
//
// ListenBrainz refuses a listen before 2002-10-01 00:00:00 UTC. Both it and
// Last.fm count a listen as skipped, and take none, when it was played less
// than 30 seconds, or less than half the track's length and less than 4
// minutes. Last.fm ignores a scrobble more than 14 days old.
#ifndef PLOG_EXPORT_SERVICE_LIMITS_H_
#define PLOG_EXPORT_SERVICE_LIMITS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_format.h"

// The first Unix time ListenBrainz takes: 2002-10-01.
constexpr int64_t kFirstListenBrainzTime = 1033430400;
// The oldest scrobble Last.fm takes, in seconds before now.
constexpr int64_t kLastFmWindowSeconds = 14 * 86400;

// Whether the services count a listen played `played_ms` of a track of
// `length_ms` as skipped. Either may be -1, unknown: an unknown time played
// is never a skip, an unknown length only asks for the 30 seconds.
bool ServicesCountAsSkipped(int64_t played_ms, int64_t length_ms);

// Whether Last.fm ignores a scrobble of the Unix time `utc` at the Unix time
// `now`: one exactly 14 days old is still taken.
bool LastFmIgnores(int64_t utc, int64_t now);

// Hands each listen on to `next`, unless the export is --format listenbrainz
// and the service would refuse it (left out, and counted, unless
// `all_plays`); counts the scrobbler log's entries that Last.fm ignores.
class ServiceLimits : public ExportFormat {
 public:
  ServiceLimits(ExportFormat& next, FormatKind kind, bool all_plays, int64_t now)
      : next_(next), kind_(kind), all_plays_(all_plays), now_(now) {}

  void Begin() override { next_.Begin(); }
  void Add(const Play& play) override;
  void End() override { next_.End(); }

  // One line for each kind of listen left out or ignored, without the
  // program's name or a line end; none when every listen is taken.
  std::vector<std::string> Notes() const;

 private:
  ExportFormat& next_;
  const FormatKind kind_;
  const bool all_plays_;
  const int64_t now_;
  int64_t too_early_ = 0;
  int64_t skipped_ = 0;
  int64_t too_old_ = 0;
};

#endif  // PLOG_EXPORT_SERVICE_LIMITS_H_
