// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window frame on Wayland. Qt 6.4 draws its own frame only through its EGL
// buffer integration, which brings Mesa and its LLVM into a program whose windows
// never draw with GL: tens of megabytes and milliseconds at every start. Where the
// compositor draws frames itself, the program lets it and Qt never loads EGL;
// elsewhere Qt keeps its frame, because a window without one is worse than a
// slow start.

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
constexpr unsigned ServerSideFrame = 2;

// Whether the windows' frames are left to the compositor: only when it offers
// xdg-shell windows and frames drawn for them, and chooses to draw them, and only
// when the user has chosen none of Qt's Wayland shell, buffer integration or
// decoration. Chosen: whether an environment variable holds a value; Ask: the
// compositor's answer, asked only when the user has chosen none.
bool LeaveFrameToCompositor(const std::function<bool(const char*)>& Chosen,
                            const std::function<TCompositorAnswer()>& Ask);

// On Wayland, after the application object exists and before the first window:
// asks the compositor what it offers and, when the frames are left to it, tells
// Qt to draw none (QT_WAYLAND_DISABLE_WINDOWDECORATION). Elsewhere, and in a
// build without libwayland-client's headers, it does nothing.
void PrepareWindowFrames();
