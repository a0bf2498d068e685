// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/child.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <stdexcept>
#include <thread>

namespace {

// Stays -1 in the parent, where ReportToParent therefore writes nothing; each forked child sets
// its own copy.
int ChildReportFd = -1;  // in the child: the write end of the report pipe
constexpr uid_t Nobody = 65534;

}  // namespace

void ReportToParent(const std::string& Text) {
  const char* Data = Text.data();
  std::size_t Left = Text.size();
  // A pipe may take only part of the text, so the loop moves on by what was put down. An
  // interrupted write is tried again; after any other error the rest is dropped without a word to
  // the caller.
  while (Left > 0 && ChildReportFd >= 0) {
    const ssize_t Put = write(ChildReportFd, Data, Left);
    if (Put < 0 && errno == EINTR) continue;
    if (Put <= 0) break;
    Data += Put;
    Left -= static_cast<std::size_t>(Put);
  }
}

TChild::TChild(const std::function<int()>& Work, const TChildOptions& Given) : Options(Given) {
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  Pid = fork();
  if (Pid < 0) throw std::runtime_error("fork failed");
  if (Pid == 0) {
    close(Pipe[0]);
    ChildReportFd = Pipe[1];
    // Private propagation first, so that covering /proc stays in this namespace.
    if (Options.HideProc && (unshare(CLONE_NEWNS) != 0 ||
                             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                             mount("wordstrip-noproc", "/proc", "tmpfs",
                                   MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=4k") != 0)) {
      ReportToParent("cannot hide /proc");
      _exit(97);
    }
    // Groups and gid go before the uid: once the uid is dropped, the process no longer has the
    // privilege to change the other two.
    if (Options.DropToNobody &&
        (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
         setresuid(Nobody, Nobody, Nobody) != 0)) {
      ReportToParent("cannot become uid 65534");
      _exit(98);
    }
    // Stays 99 when Work throws, since the assignment is then never reached.
    int Code = 99;
    try {
      Code = Work();
    } catch (const std::exception& Error) {
      ReportToParent(std::string("exception: ") + Error.what());
    } catch (...) {
    }
    // Not exit(): the child is a copy of the test binary and must not run its exit handlers or
    // flush its inherited stdio buffers a second time.
    _exit(Code);
  }
  // While the parent held this end open, Wait would never see the end of the pipe.
  close(Pipe[1]);
  ReportFd = Pipe[0];
}

TChild::~TChild() {
  if (!Collected) {
    kill(Pid, SIGKILL);
    Wait();
  }
  if (ReportFd >= 0) close(ReportFd);
}

bool TChild::Running() {
  if (Collected) return false;
  rusage Usage{};
  const pid_t Done = wait4(Pid, &Status, WNOHANG, &Usage);
  // Still running gives 0. Once the pid is collected it may be reused, so Collected keeps the
  // destructor from killing it.
  if (Done != Pid) return true;
  Collected = true;
  PeakKiB = Usage.ru_maxrss;
  return false;
}

TChildResult TChild::Wait() {
  using Clock = std::chrono::steady_clock;
  TChildResult Result;
  auto Start = Clock::now();
  const auto Deadline = Start + std::chrono::seconds(Options.TimeoutSeconds);
  bool Reported = false;
  // Reads until the child's end closes the pipe; the time limit holds meanwhile.
  for (;;) {
    pollfd Wanted{ReportFd, POLLIN, 0};
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
    // A negative timeout means forever to poll, so an overrun deadline is clamped to 0. After the
    // kill, -1 is wanted: the loop drains what is left until the pipe closes.
    const int Ready = poll(&Wanted, 1, Result.TimedOut ? -1 : static_cast<int>(std::max(Left, 0L)));
    if (Ready < 0 && errno == EINTR) continue;
    if (Ready == 0) {
      Result.TimedOut = true;
      kill(Pid, SIGKILL);
      continue;
    }
    char Buffer[4096];
    const ssize_t Got = read(ReportFd, Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) break;
    if (!Reported) {
      Reported = true;
      // Ran now counts from here, but Deadline still counts from the call of Wait.
      Start = Clock::now();
      if (Options.KillDelay) {
        std::this_thread::sleep_for(*Options.KillDelay);
        kill(Pid, SIGKILL);
      }
    }
    Result.Report.append(Buffer, static_cast<std::size_t>(Got));
  }
  // Running may already have collected the child; Status and PeakKiB then hold its values.
  if (!Collected) {
    rusage Usage{};
    while (wait4(Pid, &Status, 0, &Usage) < 0) {
      if (errno != EINTR) throw std::runtime_error("wait4 failed");
    }
    Collected = true;
    PeakKiB = Usage.ru_maxrss;
  }
  Result.Ran = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Start);
  Result.Exited = WIFEXITED(Status);
  if (Result.Exited) Result.Code = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) Result.Signal = WTERMSIG(Status);
  Result.PeakKiB = PeakKiB;
  return Result;
}

TChildResult RunInChild(const std::function<int()>& Work, const TChildOptions& Options) {
  TChild Child(Work, Options);
  return Child.Wait();
}
