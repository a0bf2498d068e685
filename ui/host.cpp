// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/host.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <utility>

#include "core/fileio.h"
#include "core/selection.h"
#include "ui/frame.h"
#include "ui/look.h"
#include "ui/wayland.h"

namespace {

// The name of the program's desktop entry, its icon and its X11 window class.
constexpr char DesktopName[] = "wordstrip";

QString& Title() {
  static QString Text;
  return Text;
}

// Runs Work once, after the first paint of the window it watches: queued, so that
// the window's other controls have painted and the picture has gone to the screen.
class TAfterFirstPaint : public QObject {
 public:
  TAfterFirstPaint(QWidget* Window, std::function<void()> Work)
      : QObject(Window), Pending(std::move(Work)) {
    Window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) {
      Watched->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this,
          [this] {
            Pending();
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> Pending;
};

void ShowBox(QMessageBox::Icon Icon, const QString& Text) {
  TScreenBox<QMessageBox> Box(Icon, ApplicationTitle(), Text, QMessageBox::NoButton,
                              VisibleWindow());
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

void PrepareDesktop() {
  // The desktop's settings stay out of the windows, which draw in their own
  // colours and fonts. Qt 6.4 still hands a GTK theme's palette to the style, so
  // SetUpApplication sets the light one as well.
  QGuiApplication::setDesktopSettingsAware(false);
  // The instance part of WM_CLASS; Qt takes the class part from the application name.
  if (!qEnvironmentVariableIsSet("RESOURCE_NAME")) qputenv("RESOURCE_NAME", DesktopName);
  // On X11 the windows' pixels go to the server through the connection, not a
  // shared memory segment: a repaint of a part that was last sent through shared
  // memory first waits for a round trip to the server, and every answer paid one
  // (the answer box is cleared where its blinking cursor was just sent), while
  // sending a repaint of this strip costs a few kilobytes.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

void SetUpApplication() {
  QApplication::setStyle(MakeWindowStyle());
  QApplication::setPalette(LightPalette());
  Title() = ApplicationTitle(QCoreApplication::applicationFilePath());
  QApplication::setApplicationName(QLatin1String(DesktopName));
  QGuiApplication::setDesktopFileName(QLatin1String(DesktopName));
  // Not the display name: Qt would append it to every window's caption.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  static TQtHost Host;
  SetHost(&Host);
  PrepareWindowFrames();
}

void ShowFirstWindow(QWidget* Window) {
  // Decoding the icon's five pictures costs about a fortieth of the work before
  // the first paint, and nothing in the window shows it.
  new TAfterFirstPaint(Window, [] { QApplication::setWindowIcon(WindowIcon()); });
  Window->show();
}

QIcon WindowIcon() {
  // Read at once with Qt's built-in PNG reader: X11 takes every size as the icon
  // is set, and naming files instead would have Qt look for icon engine plugins
  // first, which cost more than reading the five small pictures.
  QIcon Icon;
  for (const int Size : {16, 24, 32, 48, 64}) {
    QImageReader Reader(QStringLiteral(":/icons/wordstrip-%1.png").arg(Size), "png");
    Reader.setAutoDetectImageFormat(false);  // no image format plugin asked
    Icon.addPixmap(QPixmap::fromImage(Reader.read()));
  }
  return Icon;
}

QString ApplicationTitle(const QString& ProgramFile) {
  const QString Name = QFileInfo(ProgramFile).baseName();  // up to the first "."
  return Name.left(1) + Name.mid(1).toLower();
}

QString ApplicationTitle() { return Title(); }

QWidget* VisibleWindow() {
  for (QWidget* Window : QApplication::topLevelWidgets()) {
    if (Window->isVisible() && Window->windowType() == Qt::Window) return Window;
  }
  return nullptr;
}

void ShowFileError(const EFileError& Error) {
  ShowBox(QMessageBox::Critical, QString::fromStdString(Error.what()) + u'.');
}

void RunCommand(const std::function<void()>& Command) {
  try {
    Command();
  } catch (const EProfileNotErased& Error) {
    ShowFileError(Error);
    ::EndProgram();  // after the box: a box asked for after the end would never show
  } catch (const EFileError& Error) {
    ShowFileError(Error);
  }
}
