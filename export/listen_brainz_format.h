// ListenBrainz listens as JSON Lines: one listen per line, LF ended, in the
// listen format of the submit-listens endpoint:
//
//   {"listened_at": 1797905398, "track_metadata": {"artist_name": "Daft Punk",
//    "track_name": "One More Time", "additional_info": {"submission_client":
//    "plog", "submission_client_version": "1.0"}}}
//
// (one line). The artist and title are the input's own where it kept them,
// else the stored title's split. What else is known of a listen goes with
// it: the album as "release_name" after "track_name", and before the
// submission client in "additional_info" the player as "media_player" and
// the track's length as "duration_ms"; a record of a play log tells none of
// them:
//
//   {"listened_at": 1797905398, "track_metadata": {"artist_name": "Daft Punk",
//    "track_name": "One More Time", "release_name": "Discovery",
//    "additional_info": {"media_player": "mpv", "duration_ms": 320357,
//    "submission_client": "plog", "submission_client_version": "1.0"}}}
//
// Every string is ASCII: quotes and backslashes are escaped, so are control
// characters and every character beyond ASCII (\u00e9; a character outside
// the BMP as its surrogate pair). An unknown artist is "[unknown]", with the
// whole text as the track name.
#ifndef PLOG_EXPORT_LISTEN_BRAINZ_FORMAT_H_
#define PLOG_EXPORT_LISTEN_BRAINZ_FORMAT_H_

#include <string>
#include <string_view>

#include "export/export_format.h"

class ListenBrainzFormat : public ExportFormat {
 public:
  // What each listen begins with; an export without listens is empty.
  static constexpr std::string_view kOpening = "{\"listened_at\": ";

  ListenBrainzFormat(const TitleText& text, OutputBuffer& out) : text_(text), out_(out) {}

  void Add(const Play& play) override;

 private:
  // `text` as a JSON string: stored bytes, or UTF-8 that an input kept.
  void AppendString(std::string_view text, bool utf8, std::string* out);

  const TitleText& text_;
  OutputBuffer& out_;
  std::string utf8_;
};

// `utf8` (valid UTF-8) as the inside of a JSON string, in ASCII.
void AppendJsonEscaped(std::string_view utf8, std::string* out);

#endif  // PLOG_EXPORT_LISTEN_BRAINZ_FORMAT_H_
