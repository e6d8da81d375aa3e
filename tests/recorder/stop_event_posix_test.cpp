// What only the Linux stop event does: the socket file in the user's runtime
// folder, which a killed recorder leaves behind, and the control signals that
// stand in for the console control events. Every test of the program gets a
// runtime folder of the program's own, so that no running recorder is met.
#include "recorder/stop_event_posix.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "recorder/stop_event.h"
#include "tests/support/program_run.h"
#include "tests/support/scoped_variable.h"

namespace {

// Set again before every test of the program, since other tests change it.
class PrivateRuntimeFolder : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    static const std::string folder = [] {
      std::string made = MakeTempFolder();
      if (!made.empty()) chmod(made.c_str(), 0700);
      return made;
    }();
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
};
const bool kRuntimeFolderSet =
    (::testing::UnitTest::GetInstance()->listeners().Append(new PrivateRuntimeFolder), true);

std::string NewName() { return "plog_stop_event_test_" + std::to_string(std::random_device()()); }

std::string SocketPath(const std::string& name) {
  return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + name + ".sock";
}

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  return address;
}

// The socket file that a killed recorder leaves: bound, then closed without
// removing it.
void LeaveStaleSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address = AddressOf(path);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << path;
  close(fd);
}

TEST(PosixStopEventTest, SocketFileIsTheRecordersAndGoesWithIt) {
  std::string name = NewName();
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  EventHandle own;
  ASSERT_EQ(events->Create(&own), CreateOutcome::Created);
  struct stat status;
  ASSERT_EQ(lstat(SocketPath(name).c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
  events->Close(own);
  EXPECT_NE(lstat(SocketPath(name).c_str(), &status), 0);
}

TEST(PosixStopEventTest, SocketLeftByAKilledRecorderIsReplaced) {
  std::string name = NewName();
  LeaveStaleSocket(SocketPath(name));
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  EventHandle event;
  EXPECT_FALSE(events->Open(&event)) << "nobody receives on a socket left behind";
  EventHandle own;
  ASSERT_EQ(events->Create(&own), CreateOutcome::Created);
  ASSERT_TRUE(events->Open(&event));
  events->Signal(event);
  events->Close(event);
  EXPECT_EQ(events->Wait(own, 1000), WaitOutcome::Signalled);
  events->Close(own);
}

TEST(PosixStopEventTest, OtherFileOfTheNameIsLeftAlone) {
  std::string name = NewName();
  ASSERT_TRUE(WriteWholeFile(SocketPath(name), "mine"));
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  EventHandle own;
  EXPECT_EQ(events->Create(&own), CreateOutcome::Failed);
  EXPECT_EQ(ReadWholeFile(SocketPath(name)), "mine");
}

// A refused Create names the folder or the socket file and the fault, from
// the one look that refused it.
TEST(PosixStopEventTest, ARefusedCreateSaysWhy) {
  const std::string root = MakeTempFolder();
  ASSERT_FALSE(root.empty());
  ASSERT_EQ(chmod(root.c_str(), 0700), 0);
  const std::string open = root + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
  ASSERT_EQ(chmod(open.c_str(), 0750), 0);
  const std::string name = NewName();
  ASSERT_TRUE(WriteWholeFile(root + "/" + name + ".sock", "mine"));
  struct Case {
    const char* name;
    std::string runtime;
    std::string text;
    uint32_t error_code;
  };
  const Case kCases[] = {
      {"folder open to others", open,
       "plogd: the stop socket's folder " + open + " lets other users in", 0},
      {"folder missing", root + "/missing",
       "plogd: the stop socket's folder " + root + "/missing is missing", 0},
      {"socket name taken by a file", root,
       "plogd: cannot create the stop socket " + root + "/" + name + ".sock", EADDRINUSE},
  };
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime.c_str());
    EventHandle own;
    EXPECT_EQ(events->Create(&own), CreateOutcome::Failed);
    EXPECT_EQ(events->LastCreateFailure().text, c.text);
    EXPECT_EQ(events->LastCreateFailure().error_code, c.error_code);
  }
}

// Without XDG_RUNTIME_DIR, as from cron or su: the user's runtime folder
// where there is one, else a folder in the home that no other user can make
// first; a start and a stop find the same one.
TEST(PosixStopEventTest, WithoutARuntimeFolderTheSocketIsTheUsersAlone) {
  const std::string root = MakeTempFolder();
  ASSERT_FALSE(root.empty());
  const std::string users = root + "/user", home = root + "/home";
  ASSERT_EQ(mkdir(users.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  const std::string name = NewName();
  ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
  struct Case {
    const char* name;
    std::string socket;
  };
  const std::string user_runtime = users + "/" + std::to_string(getuid());
  const Case kCases[] = {{"in the home", home + "/.plogd/" + name + ".sock"},
                         {"in the user's runtime folder", user_runtime + "/" + name + ".sock"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<StopEvent> recorder = PosixStopEventIn(name.c_str(), users, home);
    std::unique_ptr<StopEvent> stopper = PosixStopEventIn(name.c_str(), users, home);
    EventHandle own, found;
    ASSERT_EQ(recorder->Create(&own), CreateOutcome::Created) << recorder->LastCreateFailure().text;
    struct stat status;
    EXPECT_EQ(lstat(c.socket.c_str(), &status), 0);
    ASSERT_TRUE(stopper->Open(&found));
    stopper->Signal(found);
    stopper->Close(found);
    EXPECT_EQ(recorder->Wait(own, 5000), WaitOutcome::Signalled);
    recorder->Close(own);
    mkdir(user_runtime.c_str(), 0700);  // for the next case
  }
}

// A folder whose path is far longer than a socket address holds (108 bytes),
// as the runtime folder or as the home of the fallback: the socket is made in
// it all the same, found there, and goes with the recorder.
TEST(PosixStopEventTest, AFolderOfAnyLengthHoldsTheSocket) {
  const std::string root = MakeTempFolder();
  ASSERT_FALSE(root.empty());
  ASSERT_EQ(chmod(root.c_str(), 0700), 0);
  const std::string runtime = root + "/" + std::string(200, 'r');
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const std::string home = root + "/" + std::string(200, 'h');
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  const std::string name = NewName();
  struct Case {
    const char* name;
    const char* runtime;  // XDG_RUNTIME_DIR, null for unset
    std::string socket;
  };
  const Case kCases[] = {
      {"runtime folder", runtime.c_str(), runtime + "/" + name + ".sock"},
      {"folder in the home", nullptr, home + "/.plogd/" + name + ".sock"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedVariable runtime_folder("XDG_RUNTIME_DIR", c.runtime);
    std::unique_ptr<StopEvent> recorder = PosixStopEventIn(name.c_str(), root + "/none", home);
    std::unique_ptr<StopEvent> stopper = PosixStopEventIn(name.c_str(), root + "/none", home);
    EventHandle own, found;
    ASSERT_EQ(recorder->Create(&own), CreateOutcome::Created) << recorder->LastCreateFailure().text;
    struct stat status;
    ASSERT_EQ(lstat(c.socket.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EventHandle second;
    EXPECT_EQ(stopper->Create(&second), CreateOutcome::AlreadyExists);
    stopper->Close(second);
    ASSERT_TRUE(stopper->Open(&found));
    stopper->Signal(found);
    stopper->Close(found);
    EXPECT_EQ(recorder->Wait(own, 5000), WaitOutcome::Signalled);
    recorder->Close(own);
    EXPECT_NE(lstat(c.socket.c_str(), &status), 0) << "the socket goes with the recorder";
  }
}

// Recorders started at the same moment, a killed one's socket still there:
// one creates the event, every other finds it, and a signal reaches the one.
TEST(PosixStopEventTest, RacingCreatesLeaveOneEventThatASignalReaches) {
  constexpr int kRounds = 20, kRecorders = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::string name = NewName();
    LeaveStaleSocket(SocketPath(name));
    std::vector<std::unique_ptr<StopEvent>> events;
    for (int i = 0; i < kRecorders; ++i) events.push_back(PlatformStopEventNamed(name.c_str()));
    std::vector<EventHandle> handles(kRecorders);
    std::vector<CreateOutcome> outcomes(kRecorders);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kRecorders; ++i) {
      threads.emplace_back([&, i] {
        ++ready;
        while (ready < kRecorders) {
        }
        outcomes[i] = events[i]->Create(&handles[i]);
      });
    }
    for (std::thread& thread : threads) thread.join();
    int created = -1, found = 0;
    for (int i = 0; i < kRecorders; ++i) {
      if (outcomes[i] == CreateOutcome::Created) {
        EXPECT_EQ(created, -1) << "two recorders created the event";
        created = i;
      } else {
        EXPECT_EQ(outcomes[i], CreateOutcome::AlreadyExists);
        ++found;
      }
    }
    ASSERT_NE(created, -1);
    EXPECT_EQ(found, kRecorders - 1);
    for (int i = 0; i < kRecorders; ++i) {
      if (i != created) events[i]->Close(handles[i]);
    }
    EventHandle other;
    ASSERT_TRUE(events[0]->Open(&other));
    events[0]->Signal(other);
    events[0]->Close(other);
    EXPECT_EQ(events[created]->Wait(handles[created], 1000), WaitOutcome::Signalled);
    events[created]->Close(handles[created]);
  }
}

TEST(PosixStopEventTest, EachControlSignalSignalsTheEvent) {
  std::string name = NewName();
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  EventHandle own;
  ASSERT_EQ(events->Create(&own), CreateOutcome::Created);
  events->InstallControlHandler(own);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(raise(number), 0);
    EXPECT_EQ(events->Wait(own, 1000), WaitOutcome::Signalled);
    EXPECT_EQ(events->Wait(own, 0), WaitOutcome::TimedOut);
  }
  events->RemoveControlHandler();
  struct sigaction restored;
  sigaction(SIGTERM, nullptr, &restored);
  EXPECT_EQ(restored.sa_handler, SIG_DFL);
  events->Close(own);
}

// A poll that the system refuses (here: the process may hold no descriptor,
// so poll refuses any) waits out the time-out and counts as one.
TEST(PosixStopEventTest, ARefusedPollIsATimeOut) {
  std::string name = NewName();
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  EventHandle own;
  ASSERT_EQ(events->Create(&own), CreateOutcome::Created);
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit none = limit;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  const auto start = std::chrono::steady_clock::now();
  WaitOutcome outcome = events->Wait(own, 20);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(outcome, WaitOutcome::TimedOut);
  // Half the time-out tells a wait from none, whatever the clocks round to.
  EXPECT_GE(waited, std::chrono::milliseconds(10));
  events->Close(own);
}

// A queue that others keep full of datagrams that are no signal: the control
// signal still counts, and so does a real signal behind them.
TEST(PosixStopEventTest, FullQueueLosesNoSignal) {
  std::string name = NewName();
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  EventHandle own;
  ASSERT_EQ(events->Create(&own), CreateOutcome::Created);
  events->InstallControlHandler(own);
  int flood = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address = AddressOf(SocketPath(name));
  ASSERT_EQ(connect(flood, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  auto fill = [&] {
    int sent = 0;
    while (send(flood, "\x02", 1, MSG_DONTWAIT) == 1) ++sent;
    return sent;
  };
  ASSERT_GT(fill(), 0);
  EXPECT_EQ(raise(SIGTERM), 0);
  EXPECT_EQ(events->Wait(own, 1000), WaitOutcome::Signalled);

  ASSERT_GT(fill(), 0);
  // The signal waits for room, which the wait makes.
  std::thread stopper([&] {
    EventHandle other;
    ASSERT_TRUE(events->Open(&other));
    events->Signal(other);
    events->Close(other);
  });
  WaitOutcome outcome = WaitOutcome::TimedOut;
  for (int i = 0; i < 20 && outcome != WaitOutcome::Signalled; ++i)
    outcome = events->Wait(own, 100);
  stopper.join();
  EXPECT_EQ(outcome, WaitOutcome::Signalled);
  close(flood);
  events->RemoveControlHandler();
  events->Close(own);
}

}  // namespace
