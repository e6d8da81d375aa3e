/*
 * Reads one D-Bus variant holding a dictionary of track facts into an MprisMetadata. It walks the
 * entries, picks out five keys and skips the others, and ends with either the facts found or, when
 * a text does not fit, none.
 */
#include "recorder/mpris_metadata_posix.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "recorder/mpris_variant_posix.h"

namespace {

void Clear(MprisMetadata* metadata) {
  metadata->title.clear();
  metadata->artist.clear();
  metadata->album.clear();
  metadata->track_id.clear();
  metadata->length_us = -1;
}

}  // namespace

MetadataRead ReadMprisMetadata(sd_bus_message* message, MprisMetadata* metadata) {
  if (sd_bus_message_enter_container(message, 'v', "a{sv}") <= 0) {
    sd_bus_message_skip(message, "v");
    return MetadataRead::NotMetadata;
  }
  if (sd_bus_message_enter_container(message, 'a', "{sv}") <= 0) {
    sd_bus_message_exit_container(message);
    return MetadataRead::NotMetadata;
  }
  // A key that the message lacks must read as empty, not as the track before.
  Clear(metadata);
  bool fits = true;
  while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read_basic(message, 's', &key) <= 0) break;
    double number = 0;
    if (!fits) {
      // The walk goes on after a failed text because sd-bus leaves a container only once its
      // contents are consumed.
      sd_bus_message_skip(message, "v");
    } else if (std::strcmp(key, "xesam:title") == 0) {
      fits = ReadVariantText(message, &metadata->title);
    } else if (std::strcmp(key, "xesam:artist") == 0) {
      fits = ReadVariantText(message, &metadata->artist);
    } else if (std::strcmp(key, "xesam:album") == 0) {
      fits = ReadVariantText(message, &metadata->album);
    } else if (std::strcmp(key, "mpris:trackid") == 0) {
      fits = ReadVariantText(message, &metadata->track_id);
    } else if (std::strcmp(key, "mpris:length") == 0) {
      // A length of 0 or less stays -1, as if not given.
      if (ReadVariantNumber(message, &number) && number > 0) {
        metadata->length_us = WholeMicroseconds(number);
      }
    } else {
      sd_bus_message_skip(message, "v");
    }
    sd_bus_message_exit_container(message);
  }
  sd_bus_message_exit_container(message);
  sd_bus_message_exit_container(message);
  if (fits) return MetadataRead::Read;
  // Drops the texts read before the failure, so no partial track is left.
  Clear(metadata);
  return MetadataRead::TooLong;
}
