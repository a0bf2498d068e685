// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// startup_probe: starts a program on the current X display and reports how long
// it took from exec until its first top-level window was mapped and until that
// window was first painted completely, and its peak resident memory once it has
// settled after that. With --click it then clicks at a point of that window,
// waits for the next window to be mapped and painted and reports the peak
// memory again. With --keys it then types into the last window
// and times each key until the window shows its answer. The program is stopped
// at the end.
//
//   startup_probe [--click X Y] [--keys drill|relabel ROUNDS] [--load N] [--trace] -- PROGRAM
//                 [ARGUMENT...]
//   startup_probe --wayland FRAMETRACE_LIBRARY -- PROGRAM [ARGUMENT...]
//
// prints one line:
//   map_us=N paint_us=N cpu_us=N hwm_kb=N [click_map_us=N click_paint_us=N click_cpu_us=N
//   click_hwm_kb=N] [first_key_us=N KIND_us=N,N,...]
// (cpu_us: processor time the program had used when its window was mapped;
// click_cpu_us: what it used from the click to the drill window's complete paint)
//
// --load N: N busy loops run on the processors while the keys are timed (and
// only then), so that the keys meet a machine that has other work.
//
// --wayland: the program is a client of the Wayland compositor named by
// WAYLAND_DISPLAY, with the frametrace library preloaded; it reports when the
// first frame was committed (see frametrace.cpp). Prints one line:
//   frame_us=N cpu_us=N hwm_kb=N buffer=WxH gl=none|EGL+GL+mesa+LLVM
// (cpu_us: processor time by the first frame; gl: which parts of the GL stack
// the program has mapped once settled)
//
// Without a window manager a map request is carried out at once, so the map
// event is the moment the window reaches the screen. "Painted completely" is read
// from the X server's damage reports: the program draws into its window, and the
// window counts as painted once the drawing since its map has covered every one
// of its pixels. Keys go in through XTEST, and a key's time runs from the
// request that presses it to the last piece of the drawing it causes in the
// window (drawing as narrow as a blinking text cursor does not count). The probe watches the root
// window, so it needs nothing from the program it measures.
//
// --keys drill: the program's drill window, with "da" as every card's answer:
// the first key is Enter on the empty answer box (a wrong answer), then each
// round types "da" and Enter (right_us), "x" and Enter (wrong_us), and "0"
// (zero_us). --keys relabel: Enter, the floor program's relabelling key, once
// as the first key and then three times a round (relabel_us).
//
// --trace: appends a line for each key pressed and each piece of drawing after
// it, in microseconds of the monotonic clock, to the file named by KEYTRACE_FILE
// (default keytrace.log), the file that the keytrace library writes from inside
// the program.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto PhaseLimit = std::chrono::seconds(30);
// Drawing narrower than this is a line edit's blinking text cursor (Qt redraws
// 8 to 10 pixels around it); every repaint that a key measured here causes is wider.
constexpr int CursorWidth = 12;
// Drawing this soon after the last belongs to the same repaint.
constexpr auto RepaintGap = std::chrono::milliseconds(5);

[[noreturn]] void Fail(const std::string& Why) {
  std::fprintf(stderr, "startup_probe: %s\n", Why.c_str());
  std::exit(2);
}

long Microseconds(TClock::duration Span) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(Span).count());
}

// The --trace file, or none.
std::FILE* Trace = nullptr;

void TraceLine(const std::string& Line) {
  if (Trace != nullptr)
    std::fprintf(Trace, "%ld %s\n", Microseconds(TClock::now().time_since_epoch()), Line.c_str());
}

struct TRect {
  int X, Y, Width, Height;
};

class TProbe {
 public:
  TProbe() {
    Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection) != 0) Fail("cannot connect to the X display");
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
    const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(Connection, &xcb_damage_id);
    if (Damage == nullptr || Damage->present == 0) Fail("the X server has no DAMAGE extension");
    DamageEvent = static_cast<std::uint8_t>(Damage->first_event + XCB_DAMAGE_NOTIFY);
    std::free(xcb_damage_query_version_reply(Connection, xcb_damage_query_version(Connection, 1, 1),
                                             nullptr));
    // Drawing into any top-level window is reported against the root, in screen
    // coordinates, from the start: nothing can be drawn before the probe sees it.
    xcb_damage_create(Connection, xcb_generate_id(Connection), Root,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A round trip makes sure the server watches the root before the program starts.
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
  }
  ~TProbe() { xcb_disconnect(Connection); }
  TProbe(const TProbe&) = delete;
  TProbe& operator=(const TProbe&) = delete;

  // The next top-level window mapped by anyone; fails when the program dies first.
  xcb_window_t WaitForMap(pid_t Program) {
    Damaged.clear();
    std::optional<xcb_window_t> Mapped;
    Pump(Program, [&](const xcb_generic_event_t* Event) {
      if ((Event->response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
      const auto* Map = reinterpret_cast<const xcb_map_notify_event_t*>(Event);
      if (Map->event != Root || Map->override_redirect != 0) return false;
      Mapped = Map->window;
      Damaged.clear();  // drawing before the map was somewhere else
      return true;
    });
    Window = *Mapped;
    xcb_get_geometry_reply_t* Geometry =
        xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr);
    if (Geometry == nullptr) Fail("the mapped window vanished");
    Place = {Geometry->x + Geometry->border_width, Geometry->y + Geometry->border_width,
             Geometry->width, Geometry->height};
    std::free(Geometry);
    return Window;
  }

  // Waits until the drawing since the map has covered the whole window. Drawing
  // seen while WaitForMap asked for the geometry counts too.
  void WaitForPaint(pid_t Program) {
    std::vector<bool> Covered(static_cast<std::size_t>(Place.Width * Place.Height));
    std::size_t Left = Covered.size();
    const auto Cover = [&](const TRect& Area) {
      const int X0 = std::max(Area.X, Place.X) - Place.X;
      const int Y0 = std::max(Area.Y, Place.Y) - Place.Y;
      const int X1 = std::min(Area.X + Area.Width, Place.X + Place.Width) - Place.X;
      const int Y1 = std::min(Area.Y + Area.Height, Place.Y + Place.Height) - Place.Y;
      for (int Y = Y0; Y < Y1; ++Y) {
        for (int X = X0; X < X1; ++X) {
          auto&& Pixel = Covered[static_cast<std::size_t>(Y * Place.Width + X)];
          if (!Pixel) {
            Pixel = true;
            --Left;
          }
        }
      }
    };
    for (const TRect& Area : Damaged) Cover(Area);
    Damaged.clear();
    if (Left == 0) return;
    Pump(Program, [&](const xcb_generic_event_t* Event) {
      if (auto Area = DamageOf(Event)) Cover(*Area);
      return Left == 0;
    });
  }

  // Presses and releases the key that types Keysym (in the first column of the
  // keyboard map) in the window with the focus; with Timed, returns the time from
  // the press to the last piece of the repaint it causes.
  long Key(pid_t Program, xcb_keysym_t Keysym, bool Timed) {
    const xcb_keycode_t Code = KeycodeOf(Keysym);
    Settle(Program);
    const auto Pressed = TClock::now();
    TraceLine("press " + std::to_string(Keysym));
    xcb_test_fake_input(Connection, XCB_KEY_PRESS, Code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(Connection);
    long Time = 0;
    if (Timed) {
      Pump(Program, [&](const xcb_generic_event_t* Event) { return Drawn(Event); });
      // A repaint can reach the screen in several pieces: the last one counts.
      auto Last = TClock::now();
      for (auto Quiet = Last + RepaintGap; TClock::now() < Quiet;) {
        while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection)) {
          if (Drawn(Event)) Last = TClock::now();
          std::free(Event);
        }
        Quiet = Last + RepaintGap;
        pollfd Watch{xcb_get_file_descriptor(Connection), POLLIN, 0};
        poll(&Watch, 1, 1);
      }
      Time = Microseconds(Last - Pressed);
    }
    xcb_test_fake_input(Connection, XCB_KEY_RELEASE, Code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(Connection);
    return Time;
  }

  // Clicks the first mouse button at X, Y in the last mapped window, through
  // XTEST as the keys go: the pointer moves there, then the button is pressed
  // and released at once.
  void Click(int X, int Y) {
    xcb_test_fake_input(Connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root,
                        static_cast<std::int16_t>(Place.X + X),
                        static_cast<std::int16_t>(Place.Y + Y), 0);
    xcb_test_fake_input(Connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(Connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(Connection);
  }

  // Gives the keyboard to the last mapped window, as a window manager would.
  void Focus() {
    xcb_set_input_focus(Connection, XCB_INPUT_FOCUS_POINTER_ROOT, Window, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
  }

 private:
  // Handles events until Done accepts one; fails when the program dies first.
  template <typename TDone>
  void Pump(pid_t Program, TDone Done) {
    const auto Deadline = TClock::now() + PhaseLimit;
    pollfd Watch{xcb_get_file_descriptor(Connection), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection)) {
        const bool Finished = Done(Event);
        if (!Finished) {
          if (auto Area = DamageOf(Event)) Damaged.push_back(*Area);
        }
        std::free(Event);
        if (Finished) return;
      }
      if (xcb_connection_has_error(Connection) != 0) Fail("lost the X display");
      if (waitpid(Program, nullptr, WNOHANG) == Program) Fail("the program ended too early");
      if (TClock::now() > Deadline) Fail("the program did not answer in time");
      poll(&Watch, 1, 50);
    }
  }

  // Waits until the window has drawn nothing but its text cursor for 40 ms, so
  // that a key does not meet the drawing the last one caused.
  void Settle(pid_t Program) {
    constexpr auto Quiet = std::chrono::milliseconds(40);
    auto Since = TClock::now();
    pollfd Watch{xcb_get_file_descriptor(Connection), POLLIN, 0};
    while (TClock::now() - Since < Quiet) {
      while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection)) {
        if (Drawn(Event)) Since = TClock::now();
        std::free(Event);
      }
      if (waitpid(Program, nullptr, WNOHANG) == Program) Fail("the program ended too early");
      poll(&Watch, 1, 5);
    }
    Damaged.clear();
  }

  std::optional<TRect> DamageOf(const xcb_generic_event_t* Event) const {
    if ((Event->response_type & 0x7f) != DamageEvent) return std::nullopt;
    const auto* Damage = reinterpret_cast<const xcb_damage_notify_event_t*>(Event);
    return TRect{Damage->area.x, Damage->area.y, Damage->area.width, Damage->area.height};
  }

  // Drawing in the window that is more than a text cursor.
  bool Drawn(const xcb_generic_event_t* Event) const {
    const auto Area = DamageOf(Event);
    if (Area && Inside(*Area))
      TraceLine("drawn " + std::to_string(Area->Width) + "x" + std::to_string(Area->Height) + "+" +
                std::to_string(Area->X) + "+" + std::to_string(Area->Y));
    return Area && Area->Width >= CursorWidth && Inside(*Area);
  }

  bool Inside(const TRect& Area) const {
    return Area.X < Place.X + Place.Width && Place.X < Area.X + Area.Width &&
           Area.Y < Place.Y + Place.Height && Place.Y < Area.Y + Area.Height;
  }

  xcb_keycode_t KeycodeOf(xcb_keysym_t Keysym) {
    if (auto Known = Keycodes.find(Keysym); Known != Keycodes.end()) return Known->second;
    const xcb_setup_t* Setup = xcb_get_setup(Connection);
    const int Count = Setup->max_keycode - Setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* Map = xcb_get_keyboard_mapping_reply(
        Connection,
        xcb_get_keyboard_mapping(Connection, Setup->min_keycode, static_cast<std::uint8_t>(Count)),
        nullptr);
    if (Map == nullptr) Fail("cannot read the keyboard map");
    const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(Map);
    std::optional<xcb_keycode_t> Found;
    for (int Code = 0; Code < Count && !Found; ++Code) {
      if (Syms[Code * Map->keysyms_per_keycode] == Keysym)
        Found = static_cast<xcb_keycode_t>(Setup->min_keycode + Code);
    }
    std::free(Map);
    if (!Found) Fail("no key types the keysym " + std::to_string(Keysym));
    return Keycodes[Keysym] = *Found;
  }

  xcb_connection_t* Connection;
  xcb_window_t Root;
  std::uint8_t DamageEvent;
  xcb_window_t Window = XCB_NONE;
  TRect Place{0, 0, 0, 0};
  std::vector<TRect> Damaged;  // seen while waiting for something else
  std::map<xcb_keysym_t, xcb_keycode_t> Keycodes;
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
// Environment: the program's, or the probe's own when empty.
pid_t Start(const std::vector<char*>& Command, const std::vector<char*>& Environment = {}) {
  posix_spawn_file_actions_t Quiet;
  posix_spawn_file_actions_init(&Quiet);
  posix_spawn_file_actions_addopen(&Quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t Program = 0;
  const int Error = posix_spawn(&Program, Command[0], &Quiet, nullptr, Command.data(),
                                Environment.empty() ? environ : Environment.data());
  posix_spawn_file_actions_destroy(&Quiet);
  if (Error != 0) Fail(std::string("cannot start ") + Command[0] + ": " + std::strerror(Error));
  return Program;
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

std::string List(const std::vector<long>& Values) {
  std::string Text;
  for (long Value : Values) Text += (Text.empty() ? "" : ",") + std::to_string(Value);
  return Text;
}

// Busy loops, one process each, until they are ended with Stop.
std::vector<pid_t> StartLoad(int Loops) {
  std::vector<pid_t> Busy;
  for (int Loop = 0; Loop < Loops; ++Loop) {
    const pid_t Child = fork();
    if (Child < 0) Fail("cannot start a busy loop");
    if (Child == 0) {
      // A probe that fails must not leave its loops behind.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() == 1) _exit(0);
      volatile unsigned long Count = 0;
      for (;;) Count = Count + 1;
    }
    Busy.push_back(Child);
  }
  return Busy;
}

// The parts of the GL stack that the program has mapped: "none", or their
// names joined by "+".
std::string GlStack(pid_t Program) {
  const std::string Maps = ProcFile(Program, "maps");
  const std::pair<const char*, const char*> Parts[] = {{"EGL", "/libEGL"},   {"GL", "/libGL"},
                                                       {"mesa", "/dri/"},    {"mesa", "libgallium"},
                                                       {"mesa", "libglapi"}, {"LLVM", "/libLLVM"}};
  std::string Found;
  for (const auto& [Name, Path] : Parts) {
    if (Maps.find(Path) == std::string::npos) continue;
    if (("+" + Found + "+").find(std::string("+") + Name + "+") != std::string::npos) continue;
    Found += (Found.empty() ? "" : "+") + std::string(Name);
  }
  return Found.empty() ? "none" : Found;
}

// The first frame of a Wayland client, as the preloaded frametrace library
// reports it through a pipe: exec to the frame, processor time by then, and
// the figures once the program has settled.
void MeasureWayland(const std::string& Library, const std::vector<char*>& Command) {
  int Pipe[2];
  if (pipe(Pipe) != 0) Fail("cannot make a pipe");
  fcntl(Pipe[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> Settings = {"FRAMETRACE_FD=" + std::to_string(Pipe[1])};
  const char* Preloaded = std::getenv("LD_PRELOAD");
  Settings.push_back(
      "LD_PRELOAD=" + Library +
      (Preloaded != nullptr && *Preloaded != '\0' ? std::string(" ") + Preloaded : ""));
  std::vector<char*> Environment;
  for (auto& Setting : Settings) Environment.push_back(Setting.data());
  for (char** Variable = environ; *Variable != nullptr; ++Variable) {
    if (std::strncmp(*Variable, "FRAMETRACE_FD=", 14) != 0 &&
        std::strncmp(*Variable, "LD_PRELOAD=", 11) != 0)
      Environment.push_back(*Variable);
  }
  Environment.push_back(nullptr);

  const auto Started = TClock::now();
  const pid_t Program = Start(Command, Environment);
  close(Pipe[1]);
  std::string Line;
  const auto Deadline = Started + PhaseLimit;
  for (char Chunk[256];;) {
    pollfd Watch{Pipe[0], POLLIN, 0};
    if (poll(&Watch, 1, 50) > 0) {
      const ssize_t Got = read(Pipe[0], Chunk, sizeof Chunk);
      if (Got <= 0) break;  // reported, or nobody is left to report
      Line.append(Chunk, static_cast<std::size_t>(Got));
      continue;
    }
    if (waitpid(Program, nullptr, WNOHANG) == Program) Fail("the program ended too early");
    if (TClock::now() > Deadline) Fail("the program showed no frame in time");
  }
  close(Pipe[0]);
  if (Line.empty() && waitpid(Program, nullptr, WNOHANG) == Program)
    Fail("the program ended too early");
  long FrameAt = -1, Cpu = -1;
  int Width = 0, Height = 0;
  if (std::sscanf(Line.c_str(), "frame_mono_us=%ld frame_cpu_us=%ld buffer=%dx%d", &FrameAt, &Cpu,
                  &Width, &Height) != 4)
    Fail("no first frame reported (is " + Library + " the frametrace library?)");
  WaitUntilIdle(Program);
  std::printf("frame_us=%ld cpu_us=%ld hwm_kb=%ld buffer=%dx%d gl=%s\n",
              FrameAt - Microseconds(Started.time_since_epoch()), Cpu, PeakKilobytes(Program),
              Width, Height, GlStack(Program).c_str());
  Stop(Program);
}

constexpr xcb_keysym_t Return = 0xff0d;

void TypeText(TProbe& Probe, pid_t Program, const char* Text) {
  for (; *Text != '\0'; ++Text) Probe.Key(Program, static_cast<unsigned char>(*Text), false);
}

void DrillKeys(TProbe& Probe, pid_t Program, int Rounds) {
  std::printf(" first_key_us=%ld", Probe.Key(Program, Return, true));
  std::vector<long> Right, Wrong, Zero;
  for (int Round = 0; Round < Rounds; ++Round) {
    TypeText(Probe, Program, "da");
    Right.push_back(Probe.Key(Program, Return, true));
    TypeText(Probe, Program, "x");
    Wrong.push_back(Probe.Key(Program, Return, true));
    Zero.push_back(Probe.Key(Program, '0', true));
  }
  std::printf(" right_us=%s wrong_us=%s zero_us=%s", List(Right).c_str(), List(Wrong).c_str(),
              List(Zero).c_str());
}

void RelabelKeys(TProbe& Probe, pid_t Program, int Rounds) {
  std::printf(" first_key_us=%ld", Probe.Key(Program, Return, true));
  std::vector<long> Relabel;
  for (int Key = 0; Key < 3 * Rounds; ++Key) Relabel.push_back(Probe.Key(Program, Return, true));
  std::printf(" relabel_us=%s", List(Relabel).c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
  std::optional<std::pair<int, int>> ClickAt;
  std::string KeyKind;
  int Rounds = 0;
  int Loops = 0;
  std::string WaylandLibrary;
  int First = 1;
  for (;;) {
    if (First + 2 < argc && std::strcmp(argv[First], "--click") == 0) {
      ClickAt = {std::atoi(argv[First + 1]), std::atoi(argv[First + 2])};
      First += 3;
    } else if (First + 2 < argc && std::strcmp(argv[First], "--keys") == 0) {
      KeyKind = argv[First + 1];
      Rounds = std::atoi(argv[First + 2]);
      if ((KeyKind != "drill" && KeyKind != "relabel") || Rounds < 1)
        Fail("--keys takes drill or relabel and a number of rounds");
      First += 3;
    } else if (First + 1 < argc && std::strcmp(argv[First], "--load") == 0) {
      Loops = std::atoi(argv[First + 1]);
      if (Loops < 0) Fail("--load takes a number of busy loops");
      First += 2;
    } else if (First + 1 < argc && std::strcmp(argv[First], "--wayland") == 0) {
      WaylandLibrary = argv[First + 1];
      First += 2;
    } else if (First < argc && std::strcmp(argv[First], "--trace") == 0) {
      const char* Name = std::getenv("KEYTRACE_FILE");
      Trace = std::fopen(Name != nullptr ? Name : "keytrace.log", "a");
      if (Trace == nullptr) Fail("cannot open the trace file");
      std::setvbuf(Trace, nullptr, _IOLBF, 0);
      ++First;
    } else {
      break;
    }
  }
  if (First >= argc || std::strcmp(argv[First], "--") != 0 || First + 1 >= argc)
    Fail(
        "usage: startup_probe [--click X Y] [--keys drill|relabel ROUNDS] [--load N] [--trace] -- "
        "PROGRAM [ARGUMENT...]\n"
        "       startup_probe --wayland FRAMETRACE_LIBRARY -- PROGRAM [ARGUMENT...]");
  std::vector<char*> Command(argv + First + 1, argv + argc);
  Command.push_back(nullptr);
  if (!WaylandLibrary.empty()) {
    MeasureWayland(WaylandLibrary, Command);
    return 0;
  }

  TProbe Probe;
  const auto Started = TClock::now();
  const pid_t Program = Start(Command);
  Probe.WaitForMap(Program);
  const auto Mapped = TClock::now();
  const long CpuAtMap = CpuMicroseconds(Program);
  Probe.WaitForPaint(Program);
  const auto Painted = TClock::now();
  WaitUntilIdle(Program);
  std::printf("map_us=%ld paint_us=%ld cpu_us=%ld hwm_kb=%ld", Microseconds(Mapped - Started),
              Microseconds(Painted - Started), CpuAtMap, PeakKilobytes(Program));

  if (ClickAt) {
    const long CpuAtClick = CpuMicroseconds(Program);
    const auto Clicked = TClock::now();
    Probe.Click(ClickAt->first, ClickAt->second);
    Probe.WaitForMap(Program);
    const auto Next = TClock::now();
    Probe.WaitForPaint(Program);
    const auto NextPainted = TClock::now();
    const long CpuAtPaint = CpuMicroseconds(Program);
    WaitUntilIdle(Program);
    std::printf(" click_map_us=%ld click_paint_us=%ld click_cpu_us=%ld click_hwm_kb=%ld",
                Microseconds(Next - Clicked), Microseconds(NextPainted - Clicked),
                CpuAtPaint - CpuAtClick, PeakKilobytes(Program));
  }
  if (!KeyKind.empty()) {
    Probe.Focus();
    const std::vector<pid_t> Busy = StartLoad(Loops);
    if (KeyKind == "drill")
      DrillKeys(Probe, Program, Rounds);
    else
      RelabelKeys(Probe, Program, Rounds);
    for (const pid_t Loop : Busy) Stop(Loop);
  }
  std::printf("\n");
  Stop(Program);
  return 0;
}
