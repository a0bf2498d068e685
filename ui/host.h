// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the core reaches the windows (THost), the application's title, and the
// error box that every window command shows when a file operation fails.

#include <functional>
#include <string>

#include "core/common.h"

class EFileError;
class QIcon;
class QString;
class QWidget;

class TQtHost : public THost {
 public:
  // A modal box centred on the screen: the application's title as caption, no
  // icon, one "OK" that Enter and Esc press.
  void ShowMessage(const std::string& Text) override;
  // Hides every window and leaves the event loop; nothing more is shown or asked.
  void EndProgram() override;
};

// Before the application object exists: the windows keep their own colours and
// fonts whatever the desktop's theme, and the X11 window class is "wordstrip"
// whatever the program file is called.
void PrepareDesktop();

// Start-up of the application object: Qt's Fusion style in its light colours, the
// name under which desktops match the windows to wordstrip.desktop, the title
// from the program file, the core's host, no quitting behind the program's back
// (it ends only through EndProgram), and on Wayland the windows' frames
// (ui/wayland.h).
void SetUpApplication();

// Shows the program's first window, then, once its first paint has gone to the
// screen, gives the windows their icon (WindowIcon), which panels read from a
// window whenever it changes.
void ShowFirstWindow(QWidget* Window);

// The installed icon's pictures, which the program carries built in: the windows'
// icon, which X11 panels read from the window (_NET_WM_ICON). Wayland panels take
// it from the desktop entry instead.
QIcon WindowIcon();

// The program file's name without folder, cut at its first ".", its first letter
// kept and the others lower-cased: "/usr/bin/WordStrip.bin" -> "Wordstrip".
QString ApplicationTitle(const QString& ProgramFile);
// This program's title, the caption of its message boxes.
QString ApplicationTitle();

// The program's window that shows, if any: the parent of the boxes, so that a
// Wayland compositor puts them over it.
QWidget* VisibleWindow();

// The stop icon, "OK", the application's title as caption, the error's text and a full stop.
void ShowFileError(const EFileError& Error);

// Runs one window command; a file error aborts the rest of it and shows the error box.
void RunCommand(const std::function<void()>& Command);
