#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "recorder/stop_event.h"

namespace {

constexpr char kEventName[] = "hnkvoir_ulf_uqhu_qa_tvbzusgpl";
constexpr int kControlSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

int ToFd(EventHandle event) { return static_cast<int>(event.value); }

// The connected socket through which the signal handler signals the event;
// set before the handlers are installed and closed only after they are gone.
volatile sig_atomic_t control_sender = -1;

void SignalOnControl(int) {
  int saved = errno;
  char signal_byte = 1;
  send(control_sender, &signal_byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  errno = saved;
}

int64_t MonotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class PosixStopEvent : public StopEvent {
 public:
  explicit PosixStopEvent(const std::string& name) {
    // The abstract namespace: a zero byte first, and no zero byte at the end.
    std::string path = std::string(1, '\0') + name + "." + std::to_string(getuid());
    address_.sun_family = AF_UNIX;
    std::memcpy(address_.sun_path, path.data(), path.size());
    address_size_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  }

  bool Open(EventHandle* event) override {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, Address(), address_size_) != 0) {
      close(fd);
      return false;
    }
    event->value = fd;
    return true;
  }

  void Signal(EventHandle event) override {
    char signal_byte = 1;
    send(ToFd(event), &signal_byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  }

  CreateOutcome Create(EventHandle* event) override {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return CreateOutcome::Failed;
    // Set before the name is bound, so that no datagram comes without its
    // sender's credentials.
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0) {
      close(fd);
      return CreateOutcome::Failed;
    }
    if (bind(fd, Address(), address_size_) != 0) {
      if (errno != EADDRINUSE) {
        close(fd);
        return CreateOutcome::Failed;
      }
      event->value = fd;
      return CreateOutcome::AlreadyExists;
    }
    event->value = fd;
    return CreateOutcome::Created;
  }

  WaitOutcome Wait(EventHandle event, int timeout_ms) override {
    int64_t deadline = MonotonicMilliseconds() + timeout_ms;
    for (;;) {
      int64_t left = deadline - MonotonicMilliseconds();
      pollfd waiting = {ToFd(event), POLLIN, 0};
      int ready = poll(&waiting, 1, left > 0 ? static_cast<int>(left) : 0);
      // A control signal interrupts the poll and leaves its datagram behind.
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return WaitOutcome::Failed;
      if (ready == 0) return WaitOutcome::TimedOut;
      switch (ReceiveOne(ToFd(event))) {
        case Received::OwnSignal:
          // The event is set or not, as a Windows event is: signals that came
          // meanwhile are used up with this one.
          for (Received more = Received::OwnSignal;
               more == Received::OwnSignal || more == Received::Foreign;) {
            more = ReceiveOne(ToFd(event));
          }
          return WaitOutcome::Signalled;
        case Received::Foreign:
        case Received::None:
          break;
        case Received::Failed:
          return WaitOutcome::Failed;
      }
    }
  }

  void Close(EventHandle event) override { close(ToFd(event)); }

  void InstallControlHandler(EventHandle) override {
    EventHandle sender;
    if (!Open(&sender)) return;
    control_sender = ToFd(sender);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SignalOnControl;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kControlSignals) sigaction(number, &action, nullptr);
  }

  void RemoveControlHandler() override {
    if (control_sender < 0) return;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kControlSignals) sigaction(number, &action, nullptr);
    close(control_sender);
    control_sender = -1;
  }

  void Sleep(int milliseconds) override {
    timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

 private:
  enum class Received { OwnSignal, Foreign, None, Failed };

  const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&address_); }

  // Reads one datagram, if one is there; it counts only when its sender has
  // this user's id.
  static Received ReceiveOne(int fd) {
    char byte;
    iovec data = {&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message;
    std::memset(&message, 0, sizeof(message));
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got = recvmsg(fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (got < 0) return errno == EAGAIN || errno == EINTR ? Received::None : Received::Failed;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
      if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_CREDENTIALS) continue;
      ucred sender;
      std::memcpy(&sender, CMSG_DATA(header), sizeof(sender));
      return sender.uid == getuid() ? Received::OwnSignal : Received::Foreign;
    }
    return Received::Foreign;
  }

  sockaddr_un address_ = {};
  socklen_t address_size_ = 0;
};

}  // namespace

StopEvent& PlatformStopEvent() {
  static PosixStopEvent events(kEventName);
  return events;
}

std::unique_ptr<StopEvent> PlatformStopEventNamed(const char* name) {
  return std::make_unique<PosixStopEvent>(name);
}
