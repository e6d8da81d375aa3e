// The listen log's events as the tests look at them: read back through the
// log's reader, and their kinds in one word each.
#ifndef PLOG_TESTS_SUPPORT_LISTEN_EVENTS_H_
#define PLOG_TESTS_SUPPORT_LISTEN_EVENTS_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/listen_event.h"
#include "common/listen_log.h"

// The events of the listen log `name`, as any reader reads them; a line
// damaged or cut short fails the test.
inline std::vector<ListenEvent> ReadListens(FileSystem& files, const std::string& name) {
  ListenLogReader reader(files);
  reader.Open(ShortText(name));
  std::vector<ListenEvent> events;
  ListenEvent event;
  while (reader.Next(&event)) events.push_back(event);
  EXPECT_EQ(reader.status(), StreamStatus::Ok) << name;
  EXPECT_EQ(reader.damaged(), 0) << name;
  return events;
}

// The kinds of `events` in one word each, such as "begin pause resume end".
inline std::string Kinds(const std::vector<ListenEvent>& events) {
  static const char* const kNames[] = {"begin", "pause", "resume", "end", "stop"};
  std::string kinds;
  for (const ListenEvent& event : events) {
    if (!kinds.empty()) kinds += ' ';
    kinds += kNames[static_cast<int>(event.kind)];
  }
  return kinds;
}

#endif  // PLOG_TESTS_SUPPORT_LISTEN_EVENTS_H_
