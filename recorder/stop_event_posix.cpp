#include "recorder/stop_event_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "common/scoped_descriptor_posix.h"
#include "recorder/stop_event.h"
#include "recorder/stop_event_folder_posix.h"

namespace {

constexpr char kEventName[] = "plogd";
constexpr char kUserRuntimeRoot[] = "/run/user";
constexpr int kControlSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// The one datagram that counts as a signal.
constexpr char kSignalByte = 1;
// How long a signal may wait for room in a recorder's queue that others fill.
constexpr int kSignalSendSeconds = 5;
// Signals that came before a wait are used up with it, but no more than this
// many datagrams are read for that, so that a flood cannot hold the wait.
constexpr int kMostUsedUp = 1024;

int ToFd(EventHandle event) { return static_cast<int>(event.value); }

// The control handler's side: a flag that no full queue can lose, and a pipe
// whose byte ends the wait's poll. Set before the handlers are installed and
// closed only after they are gone; the handler reads only the plain ints.
std::atomic<int> control_signalled{0};
static_assert(std::atomic<int>::is_always_lock_free);
ScopedDescriptor control_wake_read;
ScopedDescriptor control_wake_write;
int control_wake_fd = -1;
int control_event = -1;

void SignalOnControl(int) {
  int saved = errno;
  control_signalled.store(1);
  char wake = 1;
  [[maybe_unused]] ssize_t ignored = write(control_wake_fd, &wake, 1);
  errno = saved;
}

int64_t MonotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Holds an exclusive lock on the file `name` next to the socket in `folder`
// for the life of the object, so that replacing a socket left by a crashed
// recorder, binding a new one and removing one at the end never interleave
// between processes.
class FolderLock {
 public:
  FolderLock(int folder, const std::string& name)
      : fd_(openat(folder, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (!fd_.is_valid()) return;
    while (flock(fd_.get(), LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      int error = errno;
      fd_ = ScopedDescriptor();
      errno = error;
      return;
    }
  }
  bool Held() const { return fd_.is_valid(); }

 private:
  ScopedDescriptor fd_;
};

class PosixStopEvent : public StopEvent {
 public:
  // `user_runtime_root` and `home`: where the folder is looked for when
  // XDG_RUNTIME_DIR is unset (stop_event_folder_posix.h).
  PosixStopEvent(std::string name, std::string user_runtime_root, std::string home)
      : name_(std::move(name)),
        user_runtime_root_(std::move(user_runtime_root)),
        home_(std::move(home)) {}

  bool Open(EventHandle* event) override {
    SocketPlace place;
    if (!Address(FolderUse::Find, &place)) return false;
    ScopedDescriptor fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Refused: a socket file that nobody holds any more.
    if (!fd.is_valid() ||
        connect(fd.get(), AsSockaddr(&place.address), sizeof(place.address)) != 0) {
      return false;
    }
    timeval send_limit = {kSignalSendSeconds, 0};
    setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof(send_limit));
    event->value = fd.Release();
    return true;
  }

  // Waits (up to its limit) for room rather than drop the signal when the
  // recorder's queue is full.
  void Signal(EventHandle event) override {
    while (send(ToFd(event), &kSignalByte, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
  }

  CreateOutcome Create(EventHandle* event) override {
    SocketPlace place;
    if (!Address(FolderUse::Create, &place, &failure_)) return CreateOutcome::Failed;
    const int folder = place.folder.get();
    FolderLock lock(folder, LockName());
    if (!lock.Held()) {
      int error = errno;
      return Refuse("plogd: cannot lock " + place.folder_path + "/" + LockName(), error);
    }
    const std::string socket_text =
        "plogd: cannot create the stop socket " + place.folder_path + "/" + SocketName();
    ScopedDescriptor fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.is_valid()) return Refuse(socket_text, errno);
    // Set before the name is bound, so that no datagram comes without its
    // sender's credentials.
    int on = 1;
    if (setsockopt(fd.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0) {
      return Refuse(socket_text, errno);
    }
    sockaddr* address = AsSockaddr(&place.address);
    if (bind(fd.get(), address, sizeof(place.address)) == 0) return Bound(&fd, &place, event);
    int error = errno;
    if (errno == EADDRINUSE) {
      EventHandle running;
      if (Open(&running)) {
        *event = running;
        return CreateOutcome::AlreadyExists;
      }
      // Left by a recorder that ended without removing it (killed, or the
      // machine stopped): nobody receives on it, so it is replaced.
      struct stat status;
      if (fstatat(folder, SocketName().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISSOCK(status.st_mode)) {
        if (unlinkat(folder, SocketName().c_str(), 0) == 0 &&
            bind(fd.get(), address, sizeof(place.address)) == 0) {
          return Bound(&fd, &place, event);
        }
        error = errno;
      }
    }
    return Refuse(socket_text, error);
  }

  CreateFailure LastCreateFailure() const override { return failure_; }

  WaitOutcome Wait(EventHandle event, int timeout_ms) override {
    // One deadline for the whole wait: whatever arrives, it ends by then.
    const int64_t deadline = MonotonicMilliseconds() + timeout_ms;
    const bool watch_control = ToFd(event) == control_event;
    for (;;) {
      if (watch_control && control_signalled.exchange(0) != 0) return UsedUp(event);
      int64_t left = deadline - MonotonicMilliseconds();
      pollfd waiting[2] = {{ToFd(event), POLLIN, 0}, {control_wake_read.get(), POLLIN, 0}};
      int ready = poll(waiting, watch_control ? 2 : 1, left > 0 ? static_cast<int>(left) : 0);
      if (ready < 0 && errno != EINTR) return RefusedUntil(deadline, event, watch_control);
      if (ready == 0) return WaitOutcome::TimedOut;
      if (ready > 0 && (waiting[0].revents & POLLNVAL) != 0) {
        return RefusedUntil(deadline, event, watch_control);
      }
      if (ready > 0 && watch_control && (waiting[1].revents & POLLIN) != 0) {
        char wake[64];
        while (read(control_wake_read.get(), wake, sizeof(wake)) > 0) {
        }
      }
      // A pending socket error is cleared only by a receive, which gives it.
      if (ready > 0 && (waiting[0].revents & (POLLIN | POLLERR)) != 0) {
        switch (ReceiveOne(ToFd(event))) {
          case Received::Signal: return UsedUp(event);
          case Received::Ignored:
          case Received::None: break;
          case Received::Failed: return RefusedUntil(deadline, event, watch_control);
        }
      }
      if (MonotonicMilliseconds() >= deadline) {
        if (watch_control && control_signalled.exchange(0) != 0) return UsedUp(event);
        return WaitOutcome::TimedOut;
      }
    }
  }

  void Close(EventHandle event) override {
    ScopedDescriptor fd(ToFd(event));
    // The recorder's own socket: its file goes with it, under the lock, so
    // that it never removes a later recorder's socket of the same name.
    auto bound = bound_folders_.find(fd.get());
    if (bound == bound_folders_.end()) return;
    FolderLock lock(bound->second.get(), LockName());
    unlinkat(bound->second.get(), SocketName().c_str(), 0);
    fd = ScopedDescriptor();
    bound_folders_.erase(bound);
  }

  void InstallControlHandler(EventHandle event) override {
    // Without the pipe the flag still counts, by the end of the wait at the latest.
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
      control_wake_read = ScopedDescriptor(wake[0]);
      control_wake_write = ScopedDescriptor(wake[1]);
    }
    control_wake_fd = control_wake_write.get();
    control_signalled.store(0);
    control_event = ToFd(event);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SignalOnControl;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kControlSignals) sigaction(number, &action, nullptr);
  }

  void RemoveControlHandler() override {
    if (control_event < 0) return;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kControlSignals) sigaction(number, &action, nullptr);
    control_wake_fd = -1;
    control_wake_read = ScopedDescriptor();
    control_wake_write = ScopedDescriptor();
    control_event = -1;
  }

  void Sleep(int milliseconds) override {
    timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

 private:
  enum class Received { Signal, Ignored, None, Failed };

  // Where the socket file is: its folder, opened, and an address that reaches
  // the file. The address is the file's path where that fits in sun_path;
  // otherwise the same folder through its handle, "/proc/self/fd/<n>", a
  // short name that holds while the handle is open.
  struct SocketPlace {
    ScopedDescriptor folder;
    std::string folder_path;  // for the user
    sockaddr_un address;
  };

  static sockaddr* AsSockaddr(sockaddr_un* address) { return reinterpret_cast<sockaddr*>(address); }

  std::string SocketName() const { return name_ + ".sock"; }
  std::string LockName() const { return name_ + ".lock"; }

  // The socket `*fd` bound at `*place`: the folder stays open with it, so
  // that Close removes the file from the folder it was made in.
  CreateOutcome Bound(ScopedDescriptor* fd, SocketPlace* place, EventHandle* event) {
    bound_folders_[fd->get()] = std::move(place->folder);
    event->value = fd->Release();
    return CreateOutcome::Created;
  }

  // The socket file's place; false when its folder is not there or not safe,
  // or even the short name does not fit, with why in `why` (where not null)
  // as a line for the user.
  bool Address(FolderUse use, SocketPlace* place, CreateFailure* why = nullptr) const {
    SocketFolder folder =
        StopEventFolder({std::getenv("XDG_RUNTIME_DIR"), user_runtime_root_, home_}, use);
    if (folder.make_error != 0) {
      return Because(why, "plogd: cannot make the stop socket's folder " + folder.path,
                     folder.make_error);
    }
    if (folder.fault != nullptr) {
      return Because(why, "plogd: the stop socket's folder " + folder.path + " " + folder.fault);
    }
    sockaddr_un* address = &place->address;
    std::string path = folder.path + "/" + SocketName();
    if (path.size() >= sizeof(address->sun_path)) {
      path = "/proc/self/fd/" + std::to_string(folder.handle.get()) + "/" + SocketName();
    }
    if (path.size() >= sizeof(address->sun_path)) {
      return Because(why,
                     "plogd: the stop socket's folder " + folder.path + " has too long a name");
    }
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.data(), path.size());
    place->folder = std::move(folder.handle);
    place->folder_path = folder.path;
    return true;
  }

  static bool Because(CreateFailure* why, std::string text, int error_code = 0) {
    if (why != nullptr) *why = {std::move(text), static_cast<uint32_t>(error_code)};
    return false;
  }

  CreateOutcome Refuse(std::string text, int error_code) {
    failure_ = {std::move(text), static_cast<uint32_t>(error_code)};
    return CreateOutcome::Failed;
  }

  // A wait released by a signal uses up those that came with it, as a set
  // event is reset by the wait it releases.
  static WaitOutcome UsedUp(EventHandle event) {
    for (int i = 0; i < kMostUsedUp && ReceiveOne(ToFd(event)) != Received::None; ++i) {
    }
    if (ToFd(event) == control_event) control_signalled.store(0);
    return WaitOutcome::Signalled;
  }

  // A wait that the system refuses lasts until its deadline all the same, so
  // that a lasting fault never turns the caller's loop into a busy one; a
  // control signal still ends it.
  WaitOutcome RefusedUntil(int64_t deadline, EventHandle event, bool watch_control) {
    for (;;) {
      if (watch_control && control_signalled.exchange(0) != 0) return UsedUp(event);
      int64_t left = deadline - MonotonicMilliseconds();
      if (left <= 0) return WaitOutcome::TimedOut;
      timespec pause = {static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
      nanosleep(&pause, nullptr);  // cut short by a control signal
    }
  }

  // Reads one datagram, if one is there. It is a signal only when it is the
  // one signal byte and its sender has this user's id.
  static Received ReceiveOne(int fd) {
    char bytes[2];
    iovec data = {bytes, sizeof(bytes)};
    // Room for the credentials alone: descriptors that a sender passes along
    // are then dropped by the system, not given to the recorder.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message;
    std::memset(&message, 0, sizeof(message));
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got = recvmsg(fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (got < 0) return errno == EAGAIN || errno == EINTR ? Received::None : Received::Failed;
    if (got != 1 || bytes[0] != kSignalByte || (message.msg_flags & MSG_TRUNC) != 0) {
      return Received::Ignored;
    }
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
      if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_CREDENTIALS) continue;
      ucred sender;
      std::memcpy(&sender, CMSG_DATA(header), sizeof(sender));
      return sender.uid == getuid() ? Received::Signal : Received::Ignored;
    }
    return Received::Ignored;
  }

  std::string name_;
  std::string user_runtime_root_;
  std::string home_;
  CreateFailure failure_;
  // The folder of each socket this object bound and has not closed, by the
  // socket's descriptor.
  std::map<int, ScopedDescriptor> bound_folders_;
};

}  // namespace

StopEvent& PlatformStopEvent() {
  static PosixStopEvent events(kEventName, kUserRuntimeRoot, UserHome());
  return events;
}

std::unique_ptr<StopEvent> PlatformStopEventNamed(const char* name) {
  return std::make_unique<PosixStopEvent>(name, kUserRuntimeRoot, UserHome());
}

std::unique_ptr<StopEvent> PosixStopEventIn(const char* name, const std::string& user_runtime_root,
                                            const std::string& home) {
  return std::make_unique<PosixStopEvent>(name, user_runtime_root, home);
}
