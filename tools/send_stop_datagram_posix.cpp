// send_stop_datagram: sends the stop signal's one datagram to the recorder's
// socket file, as `plogd /U` would; with a user id, it connects first and then
// becomes that user before sending, so that the datagram carries another
// user's credentials. Used to show that the recorder ignores a stop from
// another user who gets hold of a connected socket.
//
//   send_stop_datagram SOCKET [UID]      (UID: as root only)
//
// Exit code 0 when the datagram went out, 1 when nobody holds the socket, it
// cannot be reached, or the arguments are wrong.
#include <errno.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

bool BecomeUser(const char* uid_text) {
  char* end = nullptr;
  unsigned long uid = std::strtoul(uid_text, &end, 10);
  if (end == uid_text || *end != 0) return false;
  return setgroups(0, nullptr) == 0 && setgid(static_cast<gid_t>(uid)) == 0 &&
         setuid(static_cast<uid_t>(uid)) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: send_stop_datagram SOCKET [UID]\n";
    return 1;
  }
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (std::strlen(argv[1]) >= sizeof(address.sun_path)) {
    std::cerr << "send_stop_datagram: name too long: " << argv[1] << "\n";
    return 1;
  }
  std::strcpy(address.sun_path, argv[1]);
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    std::cerr << "send_stop_datagram: cannot reach " << argv[1] << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }
  if (argc == 3 && !BecomeUser(argv[2])) {
    std::cerr << "send_stop_datagram: cannot become user " << argv[2] << "\n";
    return 1;
  }
  char signal_byte = 1;
  if (send(fd, &signal_byte, 1, 0) != 1) {
    std::cerr << "send_stop_datagram: not sent: " << std::strerror(errno) << "\n";
    return 1;
  }
  close(fd);
  return 0;
}
