// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wayland.h"

#include <QGuiApplication>
#include <QString>
#include <algorithm>

#ifdef WORDSTRIP_WAYLAND_CLIENT
#include <dlfcn.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <cstdint>
#endif

namespace {

// Qt reads this one when it makes the first window.
constexpr char NoQtFrame[] = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

bool Offers(const std::vector<std::string>& Globals, const char* Interface) {
  return std::find(Globals.begin(), Globals.end(), Interface) != Globals.end();
}

#ifdef WORDSTRIP_WAYLAND_CLIENT
// The library is not linked: on X11 it would be one more to load at every start.
// On Wayland Qt's platform plugin has loaded it already, so only that copy is
// used (RTLD_NOLOAD), at no cost; without it nothing is asked.
class TWaylandClient {
 public:
  TWaylandClient()
      : Library(dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
    if (Library == nullptr) return;
    Resolve(Connect, "wl_display_connect");
    Resolve(Disconnect, "wl_display_disconnect");
    Resolve(Roundtrip, "wl_display_roundtrip");
    Resolve(Marshal, "wl_proxy_marshal_flags");
    Resolve(Version, "wl_proxy_get_version");
    Resolve(AddListener, "wl_proxy_add_listener");
    Resolve(Destroy, "wl_proxy_destroy");
    RegistryInterface = static_cast<const wl_interface*>(dlsym(Library, "wl_registry_interface"));
  }
  ~TWaylandClient() {
    if (Library != nullptr) dlclose(Library);
  }
  TWaylandClient(const TWaylandClient&) = delete;
  TWaylandClient& operator=(const TWaylandClient&) = delete;

  // The interfaces the compositor offers, asked on a connection apart from Qt's;
  // none when the library or the compositor cannot be reached.
  std::vector<std::string> Globals() const {
    std::vector<std::string> Names;
    if (!Complete()) return Names;
    wl_display* Display = Connect(nullptr);
    if (Display == nullptr) return Names;
    auto* DisplayProxy = reinterpret_cast<wl_proxy*>(Display);
    wl_proxy* Registry = Marshal(DisplayProxy, WL_DISPLAY_GET_REGISTRY, RegistryInterface,
                                 Version(DisplayProxy), 0, nullptr);
    static wl_registry_listener Listener = {
        [](void* Data, wl_registry*, uint32_t, const char* Interface, uint32_t) {
          static_cast<std::vector<std::string>*>(Data)->emplace_back(Interface);
        },
        [](void*, wl_registry*, uint32_t) {}};
    if (Registry != nullptr) {
      // The listener's layout is the one the library calls through.
      AddListener(Registry, reinterpret_cast<void (**)(void)>(&Listener), &Names);
      if (Roundtrip(Display) < 0) Names.clear();
      Destroy(Registry);
    }
    Disconnect(Display);
    return Names;
  }

 private:
  template <typename Function>
  void Resolve(Function*& Pointer, const char* Name) {
    Pointer = reinterpret_cast<Function*>(dlsym(Library, Name));
  }
  bool Complete() const {
    return Library != nullptr && Connect != nullptr && Disconnect != nullptr &&
           Roundtrip != nullptr && Marshal != nullptr && Version != nullptr &&
           AddListener != nullptr && Destroy != nullptr && RegistryInterface != nullptr;
  }

  void* Library;
  decltype(wl_display_connect)* Connect = nullptr;
  decltype(wl_display_disconnect)* Disconnect = nullptr;
  decltype(wl_display_roundtrip)* Roundtrip = nullptr;
  decltype(wl_proxy_marshal_flags)* Marshal = nullptr;
  decltype(wl_proxy_get_version)* Version = nullptr;
  decltype(wl_proxy_add_listener)* AddListener = nullptr;
  decltype(wl_proxy_destroy)* Destroy = nullptr;
  const wl_interface* RegistryInterface = nullptr;
};
#endif

}  // namespace

bool LeaveFrameToCompositor(const std::function<bool(const char*)>& Chosen,
                            const std::function<std::vector<std::string>()>& Globals) {
  // Any of these set by the user is a choice about frames or buffers that the
  // program must not second-guess: another shell may have no decoration protocol,
  // and a chosen integration or decoration plugin is wanted as it is.
  for (const char* Name : {NoQtFrame, "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
                           "QT_WAYLAND_DECORATION", "QT_WAYLAND_SHELL_INTEGRATION"}) {
    if (Chosen(Name)) return false;
  }
  // Asked only now: it costs a connection and a round trip.
  const std::vector<std::string> Offered = Globals();
  return Offers(Offered, "xdg_wm_base") && Offers(Offered, "zxdg_decoration_manager_v1");
}

void PrepareWindowFrames() {
#ifdef WORDSTRIP_WAYLAND_CLIENT
  // Only the plain Wayland plugin: "wayland-egl" has loaded EGL by itself.
  if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
  // An empty value is Qt's default, not a choice.
  const auto Chosen = [](const char* Name) { return !qEnvironmentVariableIsEmpty(Name); };
  const auto Globals = [] { return TWaylandClient().Globals(); };
  if (LeaveFrameToCompositor(Chosen, Globals)) qputenv(NoQtFrame, "1");
#endif
}
