// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// keytrace: an LD_PRELOAD library that shows where a key's time goes inside a Qt
// program on X11. It writes one line per step, in microseconds of the monotonic
// clock (the probe's clock), to the file named by KEYTRACE_FILE:
//
//   key-read      the X connection's reader handed a key press to Qt
//   label-text    the program set a label's text (QLabel::setText)
//   edit-text     the program set an edit box's text (QLineEdit::setText)
//   paint-begin   Qt began painting the window's backing store
//   paint-end     and ended it
//   sync          Qt waited for a round trip to the server (the time it took)
//   shm-put W     a rectangle W pixels wide went to the server through MIT-SHM
//   put W         or through the connection
//   copy W        and was copied from the server-side pixmap to the window
//
// Only calls that cross from one library into another are seen: Qt's calls
// inside one of its own libraries are bound there. Used by hand with
// startup_probe --trace; see docs/performance.md.

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long Now() {
  timespec Time{};
  clock_gettime(CLOCK_MONOTONIC, &Time);
  return Time.tv_sec * 1000000L + Time.tv_nsec / 1000;
}

void Log(const char* Step, long Detail = -1) {
  static std::FILE* File = [] {
    const char* Name = std::getenv("KEYTRACE_FILE");
    std::FILE* Opened = std::fopen(Name != nullptr ? Name : "keytrace.log", "a");
    if (Opened != nullptr) std::setvbuf(Opened, nullptr, _IOLBF, 0);
    return Opened;
  }();
  if (File == nullptr) return;
  if (Detail < 0)
    std::fprintf(File, "%ld %s\n", Now(), Step);
  else
    std::fprintf(File, "%ld %s %ld\n", Now(), Step, Detail);
}

// The next definition of Name: in the libraries loaded after this one, or in
// Library, which Qt's platform plugin loads privately.
template <typename TFunction>
TFunction Next(const char* Name, const char* Library = nullptr) {
  void* Found = dlsym(RTLD_NEXT, Name);
  if (Found == nullptr && Library != nullptr)
    Found = dlsym(dlopen(Library, RTLD_LAZY | RTLD_NOLOAD), Name);
  if (Found == nullptr) std::abort();
  return reinterpret_cast<TFunction>(Found);
}

bool IsKeyPress(const xcb_generic_event_t* Event) {
  return Event != nullptr && (Event->response_type & 0x7f) == XCB_KEY_PRESS;
}

}  // namespace

extern "C" {

xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* Connection) {
  static auto Real = Next<xcb_generic_event_t* (*)(xcb_connection_t*)>("xcb_wait_for_event");
  xcb_generic_event_t* Event = Real(Connection);
  if (IsKeyPress(Event)) Log("key-read");
  return Event;
}

xcb_generic_event_t* xcb_poll_for_event(xcb_connection_t* Connection) {
  static auto Real = Next<xcb_generic_event_t* (*)(xcb_connection_t*)>("xcb_poll_for_event");
  xcb_generic_event_t* Event = Real(Connection);
  if (IsKeyPress(Event)) Log("key-read");
  return Event;
}

// Qt's sync() is a GetInputFocus round trip.
xcb_get_input_focus_reply_t* xcb_get_input_focus_reply(xcb_connection_t* Connection,
                                                       xcb_get_input_focus_cookie_t Cookie,
                                                       xcb_generic_error_t** Error) {
  static auto Real =
      Next<xcb_get_input_focus_reply_t* (*)(xcb_connection_t*, xcb_get_input_focus_cookie_t,
                                            xcb_generic_error_t**)>("xcb_get_input_focus_reply");
  const long Start = Now();
  xcb_get_input_focus_reply_t* Reply = Real(Connection, Cookie, Error);
  Log("sync", Now() - Start);
  return Reply;
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* Connection, xcb_drawable_t Drawable,
                                    xcb_gcontext_t Gc, uint16_t TotalWidth, uint16_t TotalHeight,
                                    uint16_t SrcX, uint16_t SrcY, uint16_t SrcWidth,
                                    uint16_t SrcHeight, int16_t DstX, int16_t DstY, uint8_t Depth,
                                    uint8_t Format, uint8_t SendEvent, uint32_t Segment,
                                    uint32_t Offset) {
  static auto Real = Next<xcb_void_cookie_t (*)(
      xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t, uint16_t,
      uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t)>(
      "xcb_shm_put_image", "libxcb-shm.so.0");
  Log("shm-put", SrcWidth);
  return Real(Connection, Drawable, Gc, TotalWidth, TotalHeight, SrcX, SrcY, SrcWidth, SrcHeight,
              DstX, DstY, Depth, Format, SendEvent, Segment, Offset);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* Connection, uint8_t Format,
                                xcb_drawable_t Drawable, xcb_gcontext_t Gc, uint16_t Width,
                                uint16_t Height, int16_t X, int16_t Y, uint8_t LeftPad,
                                uint8_t Depth, uint32_t Length, const uint8_t* Data) {
  static auto Real = Next<xcb_void_cookie_t (*)(
      xcb_connection_t*, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, int16_t,
      int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*)>("xcb_put_image");
  Log("put", Width);
  return Real(Connection, Format, Drawable, Gc, Width, Height, X, Y, LeftPad, Depth, Length, Data);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* Connection, xcb_drawable_t Source,
                                xcb_drawable_t Destination, xcb_gcontext_t Gc, int16_t SrcX,
                                int16_t SrcY, int16_t DstX, int16_t DstY, uint16_t Width,
                                uint16_t Height) {
  static auto Real =
      Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t,
                                 int16_t, int16_t, int16_t, int16_t, uint16_t, uint16_t)>(
          "xcb_copy_area");
  Log("copy", Width);
  return Real(Connection, Source, Destination, Gc, SrcX, SrcY, DstX, DstY, Width, Height);
}

// The Qt functions, by their mangled names: QBackingStore::beginPaint(const
// QRegion&), QBackingStore::endPaint(), QLabel::setText(const QString&) and
// QLineEdit::setText(const QString&).
void _ZN13QBackingStore10beginPaintERK7QRegion(void* Self, const void* Region) {
  static auto Real =
      Next<void (*)(void*, const void*)>("_ZN13QBackingStore10beginPaintERK7QRegion");
  Log("paint-begin");
  Real(Self, Region);
}

void _ZN13QBackingStore8endPaintEv(void* Self) {
  static auto Real = Next<void (*)(void*)>("_ZN13QBackingStore8endPaintEv");
  Real(Self);
  Log("paint-end");
}

void _ZN6QLabel7setTextERK7QString(void* Self, const void* Text) {
  static auto Real = Next<void (*)(void*, const void*)>("_ZN6QLabel7setTextERK7QString");
  Log("label-text");
  Real(Self, Text);
}

void _ZN9QLineEdit7setTextERK7QString(void* Self, const void* Text) {
  static auto Real = Next<void (*)(void*, const void*)>("_ZN9QLineEdit7setTextERK7QString");
  Log("edit-text");
  Real(Self, Text);
}

}  // extern "C"
