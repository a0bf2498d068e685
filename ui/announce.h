// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Has a screen reader speak what the drill shows. The drill's lines are labels
// that change while the answer box keeps the focus, and screen readers speak
// changes of the focused object only; changing the answer box's own name or
// description is not spoken either (Qt's AT-SPI bridge sends the object in place
// of the new text). What a screen reader does speak is a notification as it
// shows. So the announcer is an accessible notification, shown again with every
// text; it is no widget, so nothing appears on the screen or takes the focus.
//
// The notification sits in an accessible status line, the announcer itself:
// Orca then says a notification's text alone instead of prefixing the word
// "notification" to every answer.
//
// Nothing happens while no screen reader listens: the accessible side exists
// only once something asks for it.

#include <QObject>
#include <QString>

class QWidget;

class TAnnouncer : public QObject {
  Q_OBJECT

 public:
  // Belongs to Window, whose accessible child it claims to be.
  explicit TAnnouncer(QWidget* Window);

  // The screen reader says Text, then after a pause More, as one sentence after
  // another; an empty part is left out, and nothing is said when both are empty.
  // One text: as the notification's description, More would go unsaid where it
  // repeats a part of Text (Orca drops it: "no" after "NO!").
  void Announce(const QString& Text, const QString& More = {});

  // Whether anything would hear an announcement now: a screen reader, or a
  // receiver of Announced. Announcing converts the whole text, which for a huge
  // card is worth skipping when nobody hears it.
  bool Heard() const;

  // The notification, whose accessible name is what was said last.
  QObject* Notification() const { return Notice; }
  const QString& Text() const { return Shown; }

 signals:
  // Each time something is said, whether or not a screen reader listens.
  void Announced(const QString& Text);

 private:
  QObject* Notice;
  QString Shown;
};
