// send_stop_datagram: sends one datagram to the recorder of the user with the
// given numeric id, as a stop signal would, from whatever user runs it. Used
// to show that the recorder ignores a stop from another user.
//
//   send_stop_datagram UID
//
// Exit code 0 when the datagram went out, 1 when no recorder of that user
// holds the name or the arguments are wrong.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: send_stop_datagram UID\n";
    return 1;
  }
  std::string path = std::string(1, '\0') + "hnkvoir_ulf_uqhu_qa_tvbzusgpl." + argv[1];
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  char byte = 1;
  if (fd < 0 || sendto(fd, &byte, 1, 0, reinterpret_cast<sockaddr*>(&address), size) != 1) {
    std::cerr << "send_stop_datagram: no recorder of user " << argv[1] << "\n";
    return 1;
  }
  close(fd);
  return 0;
}
