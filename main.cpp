// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// wordstrip: a one-line vocabulary drill. Start-up creates the setup window and
// the hidden drill window, then everything happens in their event handlers.
#include <QApplication>

#include "core/common.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/host.h"

int main(int argc, char* argv[]) {
  PrepareDesktop();
  QApplication Application(argc, argv);
  SetUpApplication();
  State.CompactView = false;
  State.DisguiseOn = false;
  TForm1 Form1;
  TForm2 Form2;
  Form1.SetDrillWindow(&Form2);
  ShowFirstWindow(&Form1);
  const int Status = QApplication::exec();
  return State.WorkOver ? WorkOverExitStatus : Status;
}
