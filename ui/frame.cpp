// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frame.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace {

bool UseRows = false;

constexpr char RowName[] = "TitleRow";
constexpr char ClientName[] = "ClientArea";

// GNOME's light header colours (Adwaita): the row, the line under it, the title,
// and the close button's disc, darker while the pointer is on it or presses it.
const QColor RowColor(235, 235, 235);
const QColor LineColor(213, 213, 213);
const QColor TitleColor(46, 46, 46);
constexpr int DiscAlpha = 26, HoverAlpha = 38, PressedAlpha = 77;
constexpr int ButtonSize = 24;  // a round button, as GNOME's
constexpr int ButtonMargin = (TitleRowHeight - ButtonSize) / 2;
constexpr int TitleFontHeight = 14;
constexpr qreal CrossHalf = 4;  // the cross spans 8 pixels of the 24
constexpr qreal CrossPen = 1.5;

// Drawn, not taken from an icon theme: the same on every machine, and sharp at
// any scale, as the painter works in the screen's own pixels.
class TCloseButton : public QAbstractButton {
 public:
  explicit TCloseButton(QWidget* Parent) : QAbstractButton(Parent) {
    setObjectName(QStringLiteral("CloseButton"));
    setAccessibleName(QStringLiteral("Close"));
    // As a frame's close box: clicked, never in the way of Tab; the keyboard has
    // Alt+F4 and Esc.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(ButtonSize, ButtonSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    const int Alpha = isDown() ? PressedAlpha : underMouse() ? HoverAlpha : DiscAlpha;
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(0, 0, 0, Alpha));
    Painter.drawEllipse(QRectF(rect()));
    QPen Cross(TitleColor, CrossPen, Qt::SolidLine, Qt::RoundCap);
    Painter.setPen(Cross);
    const QPointF Middle = QRectF(rect()).center();
    Painter.drawLine(Middle + QPointF(-CrossHalf, -CrossHalf),
                     Middle + QPointF(CrossHalf, CrossHalf));
    Painter.drawLine(Middle + QPointF(-CrossHalf, CrossHalf),
                     Middle + QPointF(CrossHalf, -CrossHalf));
  }
};

class TTitleRow : public QWidget {
 public:
  explicit TTitleRow(QWidget* Window) : QWidget(Window), Close(new TCloseButton(this)) {
    setObjectName(QLatin1String(RowName));
    // Bold as GNOME's titles, in the windows' own families: no installed font
    // changes the row's height.
    TitleFont = WindowFont(TitleFontHeight);
    TitleFont.setBold(true);
    // The close box's way: the drill window asks about the result, the disguise
    // vanishes, a box answers as Esc does.
    connect(Close, &QAbstractButton::clicked, Window, &QWidget::close);
    Window->installEventFilter(this);
    Fit();
  }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Resize) Fit();
    if (Event->type() == QEvent::WindowTitleChange) update();
    return false;
  }

  // Dragging the row moves the window: the compositor does it, as with its own frames.
  void mousePressEvent(QMouseEvent* Event) override {
    if (Event->button() != Qt::LeftButton) return;
    if (QWindow* Handle = window()->windowHandle()) Handle->startSystemMove();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), RowColor);
    Painter.fillRect(0, height() - 1, width(), 1, LineColor);
    // Centred on the row, clear of the button on either side.
    const int Side = ButtonSize + 2 * ButtonMargin;
    const QRect Room = rect().adjusted(Side, 0, -Side, -1);
    Painter.setFont(TitleFont);
    Painter.setPen(TitleColor);
    const QString Title =
        QFontMetrics(TitleFont).elidedText(window()->windowTitle(), Qt::ElideRight, Room.width());
    Painter.drawText(Room, Qt::AlignCenter, Title);
  }

 private:
  void Fit() {
    const QWidget* Window = parentWidget();
    setGeometry(0, 0, Window->width(), TitleRowHeight);
    Close->move(width() - ButtonMargin - ButtonSize, ButtonMargin);
  }

  TCloseButton* Close;
  QFont TitleFont;
};

QWidget* ClientOf(QWidget* Window) {
  return Window->findChild<QWidget*>(QLatin1String(ClientName), Qt::FindDirectChildrenOnly);
}

}  // namespace

void UseOwnTitleRows(bool Use) { UseRows = Use; }

bool OwnTitleRows() { return UseRows; }

void AddTitleRow(QWidget* Window) {
  if (!UseRows ||
      Window->findChild<QWidget*>(QLatin1String(RowName), Qt::FindDirectChildrenOnly) != nullptr)
    return;
  if (QLayout* Layout = Window->layout()) {
    QMargins Margins = Layout->contentsMargins();
    Margins.setTop(Margins.top() + TitleRowHeight);
    Layout->setContentsMargins(Margins);
  } else {
    QWidget* Focus = Window->focusWidget();
    auto* Client = new QWidget(Window);
    Client->setObjectName(QLatin1String(ClientName));
    Client->setGeometry(0, TitleRowHeight, Window->width(), Window->height());
    // Moved within the same window: their places, order and tab chain stay.
    for (QWidget* Control : Window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (Control == Client) continue;
      const bool Hidden = Control->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                          Control->testAttribute(Qt::WA_WState_Hidden);
      Control->setParent(Client);
      Control->setVisible(!Hidden);
    }
    if (Focus != nullptr) Focus->setFocus();
    SetClientSize(Window, Window->size());
  }
  new TTitleRow(Window);
}

void SetClientSize(QWidget* Window, const QSize& Size) {
  QWidget* Client = ClientOf(Window);
  if (Client == nullptr) {
    Window->setFixedSize(Size);
    return;
  }
  Client->resize(Size);
  Window->setFixedSize(Size + QSize(0, TitleRowHeight));
}
