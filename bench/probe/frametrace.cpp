// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// frametrace: an LD_PRELOAD library that tells startup_probe when a Wayland
// client showed its first frame, which the probe cannot see from outside as it
// sees drawing on X11. The first frame is the first wl_surface.commit of the
// top-level surface (the one given an xdg_toplevel role) with a buffer attached.
// At that commit the library writes one line to the descriptor named by
// FRAMETRACE_FD and closes it:
//
//   frame_mono_us=N frame_cpu_us=N buffer=WxH
//
// frame_mono_us: the monotonic clock (the probe's clock) in microseconds;
// frame_cpu_us: the processor time of all the program's threads so far;
// buffer: the size of the attached shared-memory buffer, 0x0 for other buffers.
//
// Every request a client sends passes through wl_proxy_marshal_array_flags,
// which libwayland-client itself calls through its procedure linkage table, so
// this one function sees Qt's requests and Mesa's alike. Until the first frame
// the library compares interface names of requests (a few dozen at start);
// after it, every request goes straight through.

#include <dlfcn.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>

namespace {

// Request numbers of the interfaces followed, as the protocols define them.
constexpr std::uint32_t SurfaceAttach = 1;     // wl_surface.attach(buffer, x, y)
constexpr std::uint32_t SurfaceCommit = 6;     // wl_surface.commit()
constexpr std::uint32_t PoolCreateBuffer = 0;  // wl_shm_pool.create_buffer(id, offset, w, h, ...)
constexpr std::uint32_t WmBaseGetXdgSurface = 2;    // xdg_wm_base.get_xdg_surface(id, surface)
constexpr std::uint32_t XdgSurfaceGetToplevel = 1;  // xdg_surface.get_toplevel(id)

long Microseconds(clockid_t Clock) {
  timespec Time{};
  clock_gettime(Clock, &Time);
  return Time.tv_sec * 1000000L + Time.tv_nsec / 1000;
}

using TMarshal = wl_proxy* (*)(wl_proxy*, std::uint32_t, const wl_interface*, std::uint32_t,
                               std::uint32_t, wl_argument*);

struct TSize {
  std::int32_t Width = 0, Height = 0;
};

// What is known until the first frame; guarded by Lock, as Qt may send requests
// from more than one thread.
std::mutex Lock;
std::atomic<bool> Reported{false};
std::map<const void*, const void*> SurfaceOfXdgSurface;
std::set<const void*> Toplevels;
std::map<const void*, TSize> Buffers;
std::map<const void*, const void*> Attached;  // surface -> buffer attached and not yet committed

void Report(const void* Buffer) {
  const long Now = Microseconds(CLOCK_MONOTONIC);
  const long Cpu = Microseconds(CLOCK_PROCESS_CPUTIME_ID);
  Reported = true;
  const char* Descriptor = std::getenv("FRAMETRACE_FD");
  if (Descriptor == nullptr) return;
  const int Fd = std::atoi(Descriptor);
  const TSize Size = Buffers.count(Buffer) != 0 ? Buffers[Buffer] : TSize{};
  char Line[128];
  const int Length =
      std::snprintf(Line, sizeof Line, "frame_mono_us=%ld frame_cpu_us=%ld buffer=%dx%d\n", Now,
                    Cpu, Size.Width, Size.Height);
  if (Length > 0 && write(Fd, Line, static_cast<std::size_t>(Length)) < 0)
    std::perror("frametrace");
  close(Fd);
}

// Follows one request of Proxy, whose interface is Class (Result: the new
// object the request made, if any).
void Follow(wl_proxy* Proxy, const char* Class, std::uint32_t Opcode, const wl_argument* Arguments,
            wl_proxy* Result) {
  const auto Is = [Class](const char* Interface) { return std::strcmp(Class, Interface) == 0; };
  const std::lock_guard<std::mutex> Guard(Lock);
  if (Reported) return;
  if (Is("wl_surface")) {
    if (Opcode == SurfaceAttach) {
      Attached[Proxy] = Arguments[0].o;
    } else if (Opcode == SurfaceCommit) {
      const auto Pending = Attached.find(Proxy);
      if (Pending != Attached.end() && Pending->second != nullptr && Toplevels.count(Proxy) != 0)
        Report(Pending->second);
      Attached.erase(Proxy);
    }
  } else if (Is("wl_shm_pool") && Opcode == PoolCreateBuffer && Result != nullptr) {
    Buffers[Result] = {Arguments[2].i, Arguments[3].i};
  } else if (Is("xdg_wm_base") && Opcode == WmBaseGetXdgSurface && Result != nullptr) {
    SurfaceOfXdgSurface[Result] = Arguments[1].o;
  } else if (Is("xdg_surface") && Opcode == XdgSurfaceGetToplevel) {
    if (const auto Known = SurfaceOfXdgSurface.find(Proxy); Known != SurfaceOfXdgSurface.end())
      Toplevels.insert(Known->second);
  }
}

}  // namespace

extern "C" wl_proxy* wl_proxy_marshal_array_flags(wl_proxy* Proxy, std::uint32_t Opcode,
                                                  const wl_interface* Interface,
                                                  std::uint32_t Version, std::uint32_t Flags,
                                                  wl_argument* Arguments) {
  static const auto Real =
      reinterpret_cast<TMarshal>(dlsym(RTLD_NEXT, "wl_proxy_marshal_array_flags"));
  if (Real == nullptr) std::abort();
  if (Reported) return Real(Proxy, Opcode, Interface, Version, Flags, Arguments);
  // The class is read first: a destructor request frees the proxy. A commit is
  // timed before it is sent, as the client hands it over; the new objects of
  // other requests are known only once sent.
  const char* Class = wl_proxy_get_class(Proxy);
  if (Opcode == SurfaceCommit) Follow(Proxy, Class, Opcode, Arguments, nullptr);
  wl_proxy* Result = Real(Proxy, Opcode, Interface, Version, Flags, Arguments);
  if (Opcode != SurfaceCommit) Follow(Proxy, Class, Opcode, Arguments, Result);
  return Result;
}
