// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wayland.h"

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <string_view>

#include "ui/frame.h"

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
// The few messages of xdg-shell and xdg-decoration that the question below
// sends or receives, in the protocols' own order (the opcode is the index);
// requests past the last one used are left out. Object arguments of requests
// need no interface here: the library checks them only on events.
const wl_interface* NoTypes[] = {nullptr, nullptr, nullptr, nullptr};
extern const wl_interface XdgSurface;
extern const wl_interface XdgToplevel;
extern const wl_interface ToplevelDecoration;
const wl_interface* GetXdgSurfaceTypes[] = {&XdgSurface, nullptr};
const wl_interface* GetToplevelTypes[] = {&XdgToplevel};
const wl_interface* GetDecorationTypes[] = {&ToplevelDecoration, &XdgToplevel};
const wl_message XdgWmBaseRequests[] = {{"destroy", "", NoTypes},
                                        {"create_positioner", "n", NoTypes},
                                        {"get_xdg_surface", "no", GetXdgSurfaceTypes},
                                        {"pong", "u", NoTypes}};
const wl_message XdgWmBaseEvents[] = {{"ping", "u", NoTypes}};
const wl_interface XdgWmBase = {"xdg_wm_base", 1, 4, XdgWmBaseRequests, 1, XdgWmBaseEvents};
const wl_message XdgSurfaceRequests[] = {{"destroy", "", NoTypes},
                                         {"get_toplevel", "n", GetToplevelTypes}};
const wl_message XdgSurfaceEvents[] = {{"configure", "u", NoTypes}};
const wl_interface XdgSurface = {"xdg_surface", 1, 2, XdgSurfaceRequests, 1, XdgSurfaceEvents};
const wl_message XdgToplevelRequests[] = {{"destroy", "", NoTypes},
                                          {"set_parent", "?o", NoTypes},
                                          {"set_title", "s", NoTypes},
                                          {"set_app_id", "s", NoTypes}};
const wl_message XdgToplevelEvents[] = {{"configure", "iia", NoTypes}, {"close", "", NoTypes}};
const wl_interface XdgToplevel = {"xdg_toplevel", 1, 4, XdgToplevelRequests, 2, XdgToplevelEvents};
const wl_message DecorationManagerRequests[] = {
    {"destroy", "", NoTypes}, {"get_toplevel_decoration", "no", GetDecorationTypes}};
const wl_interface DecorationManager = {"zxdg_decoration_manager_v1", 1, 2,
                                        DecorationManagerRequests,    0, nullptr};
const wl_message ToplevelDecorationRequests[] = {
    {"destroy", "", NoTypes}, {"set_mode", "u", NoTypes}, {"unset_mode", "", NoTypes}};
const wl_message ToplevelDecorationEvents[] = {{"configure", "u", NoTypes}};
const wl_interface ToplevelDecoration = {
    "zxdg_toplevel_decoration_v1", 1, 3, ToplevelDecorationRequests, 1, ToplevelDecorationEvents};
constexpr uint32_t GetXdgSurface = 2, Pong = 3, GetToplevel = 1, SetAppId = 3,
                   GetToplevelDecoration = 1;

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
    CompositorInterface =
        static_cast<const wl_interface*>(dlsym(Library, "wl_compositor_interface"));
    SurfaceInterface = static_cast<const wl_interface*>(dlsym(Library, "wl_surface_interface"));
  }
  ~TWaylandClient() {
    if (Library != nullptr) dlclose(Library);
  }
  TWaylandClient(const TWaylandClient&) = delete;
  TWaylandClient& operator=(const TWaylandClient&) = delete;

  // Asked on a connection apart from Qt's: the interfaces the compositor offers
  // and, where it offers xdg-decoration, the frame it chooses for a window of
  // wordstrip's that leaves the choice to it, as Qt's windows do. The window is
  // never shown: it gets no buffer. Nothing when the library or the compositor
  // cannot be reached.
  TCompositorAnswer Ask() {
    TCompositorAnswer Answer;
    if (!Complete()) return Answer;
    wl_display* Display = Connect(nullptr);
    if (Display == nullptr) return Answer;
    std::vector<wl_proxy*> Made;  // destroyed here; the compositor's side goes with the connection
    auto* DisplayProxy = reinterpret_cast<wl_proxy*>(Display);
    TGlobals Globals;
    wl_proxy* Registry = Marshal(DisplayProxy, WL_DISPLAY_GET_REGISTRY, RegistryInterface,
                                 Version(DisplayProxy), 0, nullptr);
    if (Registry != nullptr) {
      Made.push_back(Registry);
      AddListener(Registry, Callbacks(RegistryListener), &Globals);
      if (Roundtrip(Display) >= 0) {
        Answer.Globals = Globals.Names;
        Answer.DecorationMode = AskForFrame(Display, Registry, Globals, Made);
      }
    }
    for (auto Proxy = Made.rbegin(); Proxy != Made.rend(); ++Proxy) Destroy(*Proxy);
    Disconnect(Display);
    return Answer;
  }

 private:
  struct TGlobals {
    std::vector<std::string> Names;
    uint32_t Compositor = 0, WmBase = 0, Decorations = 0;  // their names in the registry
  };

  template <typename Function>
  void Resolve(Function*& Pointer, const char* Name) {
    Pointer = reinterpret_cast<Function*>(dlsym(Library, Name));
  }
  bool Complete() const {
    return Library != nullptr && Connect != nullptr && Disconnect != nullptr &&
           Roundtrip != nullptr && Marshal != nullptr && Version != nullptr &&
           AddListener != nullptr && Destroy != nullptr && RegistryInterface != nullptr &&
           CompositorInterface != nullptr && SurfaceInterface != nullptr;
  }
  // A listener is a table of functions, which the library calls through as such.
  template <typename Listener>
  static void (**Callbacks(Listener& Table))(void) {
    return reinterpret_cast<void (**)(void)>(&Table);
  }

  // A window left to the compositor's choice of frame; its answer, 0 if none came.
  uint32_t AskForFrame(wl_display* Display, wl_proxy* Registry, const TGlobals& Globals,
                       std::vector<wl_proxy*>& Made) {
    if (Globals.Compositor == 0 || Globals.WmBase == 0 || Globals.Decorations == 0) return 0;
    const auto Bind = [&](uint32_t Name, const wl_interface* Interface) {
      wl_proxy* Proxy =
          Marshal(Registry, WL_REGISTRY_BIND, Interface, 1, 0, Name, Interface->name, 1u, nullptr);
      if (Proxy != nullptr) Made.push_back(Proxy);
      return Proxy;
    };
    const auto Make = [&](wl_proxy* Factory, uint32_t Opcode, const wl_interface* Interface,
                          wl_proxy* Argument) {
      wl_proxy* Proxy = Marshal(Factory, Opcode, Interface, 1, 0, nullptr, Argument);
      if (Proxy != nullptr) Made.push_back(Proxy);
      return Proxy;
    };
    wl_proxy* Compositor = Bind(Globals.Compositor, CompositorInterface);
    wl_proxy* WmBase = Bind(Globals.WmBase, &XdgWmBase);
    wl_proxy* Decorations = Bind(Globals.Decorations, &DecorationManager);
    if (Compositor == nullptr || WmBase == nullptr || Decorations == nullptr) return 0;
    static TWmBaseListener WmBaseListener = {[](void* Data, wl_proxy* Base, uint32_t Serial) {
      static_cast<TWaylandClient*>(Data)->Marshal(Base, Pong, nullptr, 1, 0, Serial);
    }};
    AddListener(WmBase, Callbacks(WmBaseListener), this);
    wl_proxy* Surface = Make(Compositor, WL_COMPOSITOR_CREATE_SURFACE, SurfaceInterface, nullptr);
    if (Surface == nullptr) return 0;
    wl_proxy* XdgSurfaceProxy = Make(WmBase, GetXdgSurface, &XdgSurface, Surface);
    if (XdgSurfaceProxy == nullptr) return 0;
    wl_proxy* Toplevel = Make(XdgSurfaceProxy, GetToplevel, &XdgToplevel, nullptr);
    if (Toplevel == nullptr) return 0;
    // The same name as the program's windows, for compositors that choose by it.
    Marshal(Toplevel, SetAppId, nullptr, 1, 0, "wordstrip");
    wl_proxy* Decoration = Make(Decorations, GetToplevelDecoration, &ToplevelDecoration, Toplevel);
    if (Decoration == nullptr) return 0;
    TFrameAnswer Answer;
    static TDecorationListener DecorationListener = {[](void* Data, wl_proxy*, uint32_t Mode) {
      static_cast<TFrameAnswer*>(Data)->Mode = Mode;
    }};
    AddListener(Decoration, Callbacks(DecorationListener), &Answer);
    static TSurfaceListener SurfaceListener = {[](void* Data, wl_proxy*, uint32_t) {
      static_cast<TFrameAnswer*>(Data)->Configured = true;
    }};
    AddListener(XdgSurfaceProxy, Callbacks(SurfaceListener), &Answer);
    Marshal(Surface, WL_SURFACE_COMMIT, nullptr, 1, 0);  // the first commit asks for a configure
    // The configure may come after the round trip that follows the commit (a
    // compositor may send it when idle), but before the next one's end; the
    // frame mode comes before the configure that closes the sequence.
    for (int Trip = 0; Trip < 3 && !Answer.Configured; ++Trip) {
      if (Roundtrip(Display) < 0) return 0;
    }
    return Answer.Mode;
  }

  struct TWmBaseListener {
    void (*Ping)(void* Data, wl_proxy* Base, uint32_t Serial);
  };
  struct TSurfaceListener {
    void (*Configure)(void* Data, wl_proxy* Surface, uint32_t Serial);
  };
  struct TFrameAnswer {
    uint32_t Mode = 0;
    bool Configured = false;
  };
  struct TDecorationListener {
    void (*Configure)(void* Data, wl_proxy* Decoration, uint32_t Mode);
  };
  static void RegistryGlobal(void* Data, wl_registry*, uint32_t Name, const char* Interface,
                             uint32_t) {
    auto* Globals = static_cast<TGlobals*>(Data);
    Globals->Names.emplace_back(Interface);
    const std::string_view Offered = Interface;
    if (Offered == "wl_compositor") Globals->Compositor = Name;
    if (Offered == "xdg_wm_base") Globals->WmBase = Name;
    if (Offered == "zxdg_decoration_manager_v1") Globals->Decorations = Name;
  }
  static inline wl_registry_listener RegistryListener = {RegistryGlobal,
                                                         [](void*, wl_registry*, uint32_t) {}};

  void* Library;
  decltype(wl_display_connect)* Connect = nullptr;
  decltype(wl_display_disconnect)* Disconnect = nullptr;
  decltype(wl_display_roundtrip)* Roundtrip = nullptr;
  decltype(wl_proxy_marshal_flags)* Marshal = nullptr;
  decltype(wl_proxy_get_version)* Version = nullptr;
  decltype(wl_proxy_add_listener)* AddListener = nullptr;
  decltype(wl_proxy_destroy)* Destroy = nullptr;
  const wl_interface* RegistryInterface = nullptr;
  const wl_interface* CompositorInterface = nullptr;
  const wl_interface* SurfaceInterface = nullptr;
};
#endif

}  // namespace

TWindowFrame ChooseWindowFrame(const std::function<bool(const char*)>& Chosen,
                               const std::function<TCompositorAnswer()>& Ask) {
  // Any of these set by the user is a choice about frames or buffers that the
  // program must not second-guess: another shell may have no decoration protocol,
  // and a chosen integration or decoration plugin is wanted as it is.
  for (const char* Name : {NoQtFrame, "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
                           "QT_WAYLAND_DECORATION", "QT_WAYLAND_SHELL_INTEGRATION"}) {
    if (Chosen(Name)) return TWindowFrame::Qt;
  }
  // Asked only now: it costs a connection and two round trips.
  const TCompositorAnswer Answer = Ask();
  // Qt's frame needs nothing but xdg-shell, and an unknown shell is left to it.
  if (!Offers(Answer.Globals, "xdg_wm_base")) return TWindowFrame::Qt;
  // Without xdg-decoration no compositor draws frames for xdg-shell windows.
  if (!Offers(Answer.Globals, "zxdg_decoration_manager_v1")) return TWindowFrame::Program;
  // Offering it is not enough: some compositors offer it and still leave the
  // frame to the window. No answer at all keeps Qt's frame, which asks again
  // for each window and lets the compositor draw one where it wants to.
  switch (Answer.DecorationMode) {
    case ServerSideFrame:
      return TWindowFrame::Compositor;
    case ClientSideFrame:
      return TWindowFrame::Program;
    default:
      return TWindowFrame::Qt;
  }
}

void PrepareWindowFrames() {
#ifdef WORDSTRIP_WAYLAND_CLIENT
  // Only the plain Wayland plugin: "wayland-egl" has loaded EGL by itself.
  if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
  // An empty value is Qt's default, not a choice.
  const auto Chosen = [](const char* Name) { return !qEnvironmentVariableIsEmpty(Name); };
  const auto Ask = [] { return TWaylandClient().Ask(); };
  const TWindowFrame Frame = ChooseWindowFrame(Chosen, Ask);
  if (Frame == TWindowFrame::Qt) return;
  qputenv(NoQtFrame, "1");
  UseOwnTitleRows(Frame == TWindowFrame::Program);
#endif
}
