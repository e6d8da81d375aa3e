// A media player's MPRIS Metadata property: a variant of an a{sv} whose
// entries tell the track that plays, read through sd-bus.
#ifndef PLOG_RECORDER_MPRIS_METADATA_POSIX_H_
#define PLOG_RECORDER_MPRIS_METADATA_POSIX_H_

#include <cstdint>
#include <string>

struct sd_bus_message;

// The track as the entries tell it. The texts are UTF-8 as sd-bus hands them
// over, none longer than kMostVariantTextBytes (recorder/mpris_variant_posix.h).
struct MprisMetadata {
  std::string title;       // xesam:title
  std::string artist;      // xesam:artist, its non-empty artists joined by ", "
  std::string album;       // xesam:album
  std::string track_id;    // mpris:trackid
  int64_t length_us = -1;  // mpris:length, of any numeric type; -1 where not above 0
};

enum class MetadataRead {
  Read,
  NotMetadata,  // the variant holds no a{sv}; `*metadata` stays as it was
  TooLong,      // a text is too long; `*metadata` is as if the variant held no entry
};

// Reads the variant at the message's position into `*metadata`, whose strings
// keep their capacity. Of a key given more than once, the last entry counts
// (for the length, the last number above 0); an entry whose value has another
// type gives the empty text, and an entry of any other key is skipped.
// Whatever the variant holds, the message is left after it.
MetadataRead ReadMprisMetadata(sd_bus_message* message, MprisMetadata* metadata);

#endif  // PLOG_RECORDER_MPRIS_METADATA_POSIX_H_
