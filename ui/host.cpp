// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/host.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "core/fileio.h"
#include "ui/look.h"

namespace {

// Centred on the screen, not on a window: the box may speak while no window shows.
class TMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* Event) override {
    QMessageBox::showEvent(Event);  // fits the box to its text
    CentreOnScreen(this);
  }
};

void ShowBox(QMessageBox::Icon Icon, const QString& Text) {
  TMessageBox Box(Icon, QApplication::applicationName(), Text);
  // Named here, not left to the desktop theme, which may add a mnemonic.
  QPushButton* Ok = Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  Box.setDefaultButton(Ok);
  Box.setEscapeButton(Ok);
  Box.exec();
}

}  // namespace

void TQtHost::ShowMessage(const std::string& Text) {
  ShowBox(QMessageBox::NoIcon, QString::fromStdString(Text));
}

void TQtHost::EndProgram() {
  for (QWidget* Window : QApplication::topLevelWidgets()) Window->hide();
  // exit, not quit: quit would first ask every window to close, and closing the
  // drill window is itself a way to end the program.
  QCoreApplication::exit(0);
}

void SetUpApplication() {
  QApplication::setApplicationName(ApplicationTitle(QCoreApplication::applicationFilePath()));
  // Not the display name: Qt would append it to every window's caption.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  static TQtHost Host;
  SetHost(&Host);
}

QString ApplicationTitle(const QString& ProgramFile) {
  const QString Name = QFileInfo(ProgramFile).baseName();  // up to the first "."
  return Name.left(1) + Name.mid(1).toLower();
}

void ShowFileError(const EFileError& Error) {
  ShowBox(QMessageBox::Critical, QString::fromStdString(Error.what()) + u'.');
}

void RunCommand(const std::function<void()>& Command) {
  try {
    Command();
  } catch (const EFileError& Error) {
    ShowFileError(Error);
  }
}
