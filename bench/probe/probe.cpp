// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// startup_probe: starts a program on the current X display and reports how long
// it took from exec until its first top-level window was mapped, and its peak
// resident memory once it has settled after that. With --click it then clicks at
// a point of that window (through xdotool), waits for the next window to be
// mapped and reports the peak memory again. The program is stopped at the end.
//
//   startup_probe [--click X Y] -- PROGRAM [ARGUMENT...]
//
// prints one line:  map_us=N cpu_us=N hwm_kb=N [click_map_us=N click_hwm_kb=N]
// (cpu_us: processor time the program had used when its window was mapped)
//
// Without a window manager a map request is carried out at once, so the map
// event is the moment the window reaches the screen. The probe watches the root
// window, so it needs nothing from the program it measures.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto PhaseLimit = std::chrono::seconds(30);

[[noreturn]] void Fail(const std::string& Why) {
  std::fprintf(stderr, "startup_probe: %s\n", Why.c_str());
  std::exit(2);
}

long Microseconds(TClock::duration Span) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(Span).count());
}

class TProbe {
 public:
  TProbe() {
    Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection) != 0) Fail("cannot connect to the X display");
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
    // A round trip makes sure the server watches the root before the program starts.
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
  }
  ~TProbe() { xcb_disconnect(Connection); }
  TProbe(const TProbe&) = delete;
  TProbe& operator=(const TProbe&) = delete;

  // The next top-level window mapped by anyone; fails when the program dies first.
  xcb_window_t WaitForMap(pid_t Program) {
    const auto Deadline = TClock::now() + PhaseLimit;
    pollfd Watch{xcb_get_file_descriptor(Connection), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection)) {
        std::optional<xcb_window_t> Mapped;
        if ((Event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
          const auto* Map = reinterpret_cast<xcb_map_notify_event_t*>(Event);
          if (Map->event == Root && Map->override_redirect == 0) Mapped = Map->window;
        }
        std::free(Event);
        if (Mapped) return *Mapped;
      }
      if (xcb_connection_has_error(Connection) != 0) Fail("lost the X display");
      if (waitpid(Program, nullptr, WNOHANG) == Program) Fail("the program ended before a window");
      if (TClock::now() > Deadline) Fail("no window was mapped in time");
      poll(&Watch, 1, 50);
    }
  }

 private:
  xcb_connection_t* Connection;
  xcb_window_t Root;
};

std::string ProcFile(pid_t Program, const char* Name) {
  std::ifstream In("/proc/" + std::to_string(Program) + "/" + Name);
  std::stringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// User plus system clock ticks the program has used so far.
long CpuTicks(pid_t Program) {
  const std::string Stat = ProcFile(Program, "stat");
  const auto Close = Stat.rfind(')');
  if (Close == std::string::npos) Fail("cannot read the program's stat");
  std::istringstream Fields(Stat.substr(Close + 2));
  std::string Field;
  long UserTicks = 0, SystemTicks = 0;
  // Fields from the state on (the 3rd); utime and stime are the 14th and 15th.
  for (int Number = 3; Number <= 15 && Fields >> Field; ++Number) {
    if (Number == 14) UserTicks = std::stol(Field);
    if (Number == 15) SystemTicks = std::stol(Field);
  }
  return UserTicks + SystemTicks;
}

// After a map the program still paints and may finish loading; wait until it has
// used no processor time for a while, so that the peak includes all of that.
void WaitUntilIdle(pid_t Program) {
  constexpr auto Step = std::chrono::milliseconds(20);
  constexpr int QuietSteps = 15;
  const auto Deadline = TClock::now() + PhaseLimit;
  long Last = CpuTicks(Program);
  for (int Quiet = 0; Quiet < QuietSteps && TClock::now() < Deadline;) {
    std::this_thread::sleep_for(Step);
    const long Now = CpuTicks(Program);
    Quiet = Now == Last ? Quiet + 1 : 0;
    Last = Now;
  }
}

// Processor time all the program's threads have used so far, in microseconds.
// Unlike the wall-clock time it hardly depends on what else the machine runs.
long CpuMicroseconds(pid_t Program) {
  long Nanoseconds = 0;
  std::error_code Error;
  const std::filesystem::path Tasks = "/proc/" + std::to_string(Program) + "/task";
  for (const auto& Task : std::filesystem::directory_iterator(Tasks, Error)) {
    std::ifstream In(Task.path() / "schedstat");
    long OnCpu = 0;
    if (In >> OnCpu) Nanoseconds += OnCpu;
  }
  return Nanoseconds / 1000;
}

long PeakKilobytes(pid_t Program) {
  std::istringstream Status(ProcFile(Program, "status"));
  for (std::string Line; std::getline(Status, Line);) {
    if (Line.rfind("VmHWM:", 0) == 0) return std::stol(Line.substr(6));
  }
  Fail("no VmHWM in the program's status");
}

// The program's own output goes nowhere, so that the probe's line stands alone.
pid_t Start(const std::vector<char*>& Command) {
  posix_spawn_file_actions_t Quiet;
  posix_spawn_file_actions_init(&Quiet);
  posix_spawn_file_actions_addopen(&Quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t Program = 0;
  const int Error = posix_spawn(&Program, Command[0], &Quiet, nullptr, Command.data(), environ);
  posix_spawn_file_actions_destroy(&Quiet);
  if (Error != 0) Fail(std::string("cannot start ") + Command[0] + ": " + std::strerror(Error));
  return Program;
}

void Click(xcb_window_t Window, const std::string& X, const std::string& Y) {
  std::vector<std::string> Words = {"xdotool", "mousemove", "--window", std::to_string(Window),
                                    X,         Y,           "click",    "1"};
  std::vector<char*> Arguments;
  for (auto& Word : Words) Arguments.push_back(Word.data());
  Arguments.push_back(nullptr);
  pid_t Tool = 0;
  if (posix_spawnp(&Tool, "xdotool", nullptr, nullptr, Arguments.data(), environ) != 0)
    Fail("cannot start xdotool");
  int Status = 0;
  waitpid(Tool, &Status, 0);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) Fail("xdotool failed");
}

// SIGTERM first, so that a program run under a profiler can still write its data.
void Stop(pid_t Program) {
  kill(Program, SIGTERM);
  const auto Deadline = TClock::now() + std::chrono::seconds(10);
  while (waitpid(Program, nullptr, WNOHANG) == 0) {
    if (TClock::now() > Deadline) {
      kill(Program, SIGKILL);
      waitpid(Program, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  std::optional<std::pair<std::string, std::string>> ClickAt;
  int First = 1;
  if (First + 2 < argc && std::strcmp(argv[First], "--click") == 0) {
    ClickAt = {argv[First + 1], argv[First + 2]};
    First += 3;
  }
  if (First >= argc || std::strcmp(argv[First], "--") != 0 || First + 1 >= argc)
    Fail("usage: startup_probe [--click X Y] -- PROGRAM [ARGUMENT...]");
  std::vector<char*> Command(argv + First + 1, argv + argc);
  Command.push_back(nullptr);

  TProbe Probe;
  const auto Started = TClock::now();
  const pid_t Program = Start(Command);
  const xcb_window_t Window = Probe.WaitForMap(Program);
  const auto Mapped = TClock::now();
  const long CpuAtMap = CpuMicroseconds(Program);
  WaitUntilIdle(Program);
  std::printf("map_us=%ld cpu_us=%ld hwm_kb=%ld", Microseconds(Mapped - Started), CpuAtMap,
              PeakKilobytes(Program));

  if (ClickAt) {
    const auto Clicked = TClock::now();
    Click(Window, ClickAt->first, ClickAt->second);
    Probe.WaitForMap(Program);
    const auto Next = TClock::now();
    WaitUntilIdle(Program);
    std::printf(" click_map_us=%ld click_hwm_kb=%ld", Microseconds(Next - Clicked),
                PeakKilobytes(Program));
  }
  std::printf("\n");
  Stop(Program);
  return 0;
}
