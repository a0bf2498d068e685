// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announce.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QMetaMethod>
#include <QWidget>

namespace {

// What the announcer's objects have in common as assistive technologies see
// them: no place on the screen and a parent object that they claim as such.
class TPartAccessible : public QAccessibleObject {
 public:
  using QAccessibleObject::QAccessibleObject;
  // For the status line this is the window, for the notification the announcer, so the chain runs
  // from notification to status line to window.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text) const override { return {}; }
};

// The status line: the window's child, holding the notification.
class TStatusLineAccessible : public TPartAccessible {
 public:
  explicit TStatusLineAccessible(TAnnouncer* Announcer) : TPartAccessible(Announcer) {}
  QAccessibleInterface* child(int Index) const override {
    return Index == 0 ? QAccessible::queryAccessibleInterface(Announcer()->Notification())
                      : nullptr;
  }
  int childCount() const override { return 1; }
  // The inverse of child(): 0 for the notification, -1 for null or a foreign interface.
  int indexOfChild(const QAccessibleInterface* Child) const override {
    return Child && Child->object() == Announcer()->Notification() ? 0 : -1;
  }
  QAccessible::Role role() const override { return QAccessible::StatusBar; }

 private:
  // The cast holds because the constructor takes nothing but a TAnnouncer.
  const TAnnouncer* Announcer() const { return static_cast<const TAnnouncer*>(object()); }
};

// The notification: what was said as its name.
class TNotificationAccessible : public TPartAccessible {
 public:
  using TPartAccessible::TPartAccessible;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  // Read from the announcer at each query, so a text must be stored there before the event that
  // makes a reader ask for it.
  QString text(QAccessible::Text Kind) const override {
    return Kind == QAccessible::Name ? static_cast<const TAnnouncer*>(object()->parent())->Text()
                                     : QString();
  }
};

// Qt offers the factory objects of other classes too; null leaves those to other factories. The
// notification is a plain QObject with no class of its own to test, so it is known by being the
// very object its announcer parent holds.
QAccessibleInterface* MakeAccessible(const QString&, QObject* Object) {
  if (auto* Announcer = qobject_cast<TAnnouncer*>(Object))
    return new TStatusLineAccessible(Announcer);
  if (const auto* Announcer = Object ? qobject_cast<const TAnnouncer*>(Object->parent()) : nullptr;
      Announcer && Announcer->Notification() == Object)
    return new TNotificationAccessible(Object);
  return nullptr;
}

}  // namespace

// Notice must be a child of the announcer: MakeAccessible and the notification's name both find
// the announcer through parent().
TAnnouncer::TAnnouncer(QWidget* Window) : QObject(Window), Notice(new QObject(this)) {
  setObjectName(QStringLiteral("Announcer"));
  Notice->setObjectName(QStringLiteral("Notification"));
  // The static runs the installation once per process, however many announcers are created.
  static const bool FactoryInstalled = [] {
    QAccessible::installFactory(MakeAccessible);
    return true;
  }();
  Q_UNUSED(FactoryInstalled);
}

bool TAnnouncer::Heard() const {
  return QAccessible::isActive() ||
         isSignalConnected(QMetaMethod::fromSignal(&TAnnouncer::Announced));
}

// "NO" and "no" become "NO. no", while "NO!" and "no" become "NO! no".
void TAnnouncer::Announce(const QString& Text, const QString& More) {
  if (Text.isEmpty() || More.isEmpty()) {
    Shown = Text + More;
  } else {
    // A full stop makes the pause, unless the first part ends a sentence itself.
    const bool Ended = Text.endsWith(u'.') || Text.endsWith(u'!') || Text.endsWith(u'?');
    Shown = Text + (Ended ? QStringLiteral(" ") : QStringLiteral(". ")) + More;
  }
  // With both parts empty, Shown is already cleared here, so the notification's name goes empty
  // without a signal or an event.
  if (Shown.isEmpty()) return;
  emit Announced(Shown);
  if (!QAccessible::isActive()) return;
  // Sent after Shown is set, so a reader that answers the event by asking for the name gets the
  // new text.
  QAccessibleEvent Showing(Notice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&Showing);
}
