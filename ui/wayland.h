// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window frame on Wayland. Qt 6.4 draws its own frame only through its EGL
// buffer integration, which brings Mesa and its LLVM into a program whose windows
// never draw with GL: tens of megabytes and milliseconds at every start. Where the
// compositor draws frames itself, the program lets it; where it draws none
// (GNOME's, weston), the windows and boxes draw a title row of their own
// (ui/frame.h). Either way Qt never loads EGL. Only where the compositor's answer
// is unclear, or the user has chosen, does Qt keep its frame.

#include <functional>
#include <string>
#include <vector>

// What a Wayland compositor says about frames: the interfaces it offers, and
// the frame mode (zxdg_toplevel_decoration_v1's configure) it chooses for a
// window that leaves the choice to it: 1 the window's own, 2 the compositor's,
// 0 no answer.
struct TCompositorAnswer {
  std::vector<std::string> Globals;
  unsigned DecorationMode = 0;
};
constexpr unsigned ClientSideFrame = 1, ServerSideFrame = 2;

// Who draws the windows' frames.
enum class TWindowFrame { Qt, Compositor, Program };

// The compositor, where it offers xdg-shell windows and frames drawn for them and
// chooses to draw them; the program, where it offers xdg-shell windows and either
// no frames of its own or leaves them to the window; Qt otherwise (no xdg-shell,
// no answer about the frame), and whenever the user has chosen one of Qt's
// Wayland shell, buffer integration or decoration, or no frame. Chosen: whether
// an environment variable holds a value; Ask: the compositor's answer, asked only
// when the user has chosen none.
TWindowFrame ChooseWindowFrame(const std::function<bool(const char*)>& Chosen,
                               const std::function<TCompositorAnswer()>& Ask);

// On Wayland, after the application object exists and before the first window:
// asks the compositor what it offers and, unless Qt keeps its frame, tells Qt to
// draw none (QT_WAYLAND_DISABLE_WINDOWDECORATION); where the compositor draws
// none either, the windows get the program's title rows (UseOwnTitleRows).
// Elsewhere, and in a build without libwayland-client's headers, it does nothing.
void PrepareWindowFrames();
