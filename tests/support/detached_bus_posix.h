// Messages made by sd-bus itself with no bus to send them to, for the tests
// and fuzz targets of what reads them. sd-bus makes messages only for a
// connection that has started, so this one starts on one end of a socket pair
// whose other end nobody reads; nothing is ever sent.
#ifndef PLOG_TESTS_SUPPORT_DETACHED_BUS_POSIX_H_
#define PLOG_TESTS_SUPPORT_DETACHED_BUS_POSIX_H_

#include <memory>

struct sd_bus;
struct sd_bus_message;

struct BusMessageUnref {
  void operator()(sd_bus_message* message) const;
};
using BusMessage = std::unique_ptr<sd_bus_message, BusMessageUnref>;

class DetachedBus {
 public:
  DetachedBus();
  ~DetachedBus();
  DetachedBus(const DetachedBus&) = delete;
  DetachedBus& operator=(const DetachedBus&) = delete;

  // A new, empty signal message to append to; null where none could be made.
  BusMessage NewMessage();

 private:
  sd_bus* bus_ = nullptr;
  int other_end_ = -1;
};

// Seals `message` and rewinds it to its beginning, to be read as one that
// came in; false where appending to it or sealing it failed.
bool SealForReading(sd_bus_message* message);

#endif  // PLOG_TESTS_SUPPORT_DETACHED_BUS_POSIX_H_
