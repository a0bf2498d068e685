// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drill window (TForm2): a one-line strip with the feedback line Label2 and
// the marker Label3 on the left, the answer box Edit1, the question line Label1
// and the Exit button BitBtn1 at the right edge. It also hosts the disguise
// screen, which swaps the strip's texts for a decoy status line.
//
// The window holds no drill rule. Its TDrillView is the whole display; each
// handler hands it to one core command (core/drill.h), and ShowView() then
// copies it onto the widgets: layout and fonts, texts, colours, whether the
// answer box takes input. What stays here is the mapping, the keyboard focus and
// the Exit question. Texts cross the border through the word list's code page
// (core/codepage.h): the core sees bytes, the widgets see Unicode.
//
// Created hidden at start-up; the setup window's "#" command may switch it to
// the compact layout, and its run command shows it with the first card.

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/codepage.h"
#include "core/drill.h"

class QChar;
class QCloseEvent;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;
class TAnnouncer;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* Parent = nullptr);

  // Chosen by the run command once the word list is read.
  void SetCodePage(TCodePage Page) { CodePage = Page; }
  // The run command's first card; false when nothing is left to learn and the
  // program is ending instead.
  [[nodiscard]] bool StartDrill();
  // The run command: shows the window on the setup window's monitor, with the keyboard.
  void ShowOn(const QScreen* Monitor);
  // The setup window's "#" command: narrower, lower, gray and smaller text, once.
  void SetCompactView();

  // Event handlers. A key handler consumes its key by setting it to 0.
  void Edit1KeyPress(QChar& Key);
  void BitBtn1Click();
  void BitBtn1KeyPress(QChar& Key);

  // The session is ending (a logout): settles the result as the Exit question
  // does, asking only if MayAsk() allows it. False when the logout should be
  // cancelled: the user chose Cancel, or the result could not be written.
  bool SettleBeforeLogout(const std::function<bool()>& MayAsk);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  friend class DrillWindowTest;  // sets views and checks how they are shown

  template <typename TCommand>
  bool RunDrillCommand(TCommand Command);
  bool AskToSaveResult();
  void OpenDisguise();
  void CloseDisguise();
  void NameForScreenReaders();
  void ShowView();
  void ShowLayout();
  void ShowColors();
  void SetAnswerBox(const std::string& Bytes);
  QString Line(const std::string& Bytes) const;
  QString Shown(const std::string& Bytes) const;  // as much of a line as can show
  void Announce(const std::string& Text, const std::string& More = {});

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QPushButton* BitBtn1;
  TAnnouncer* Speech;  // what a screen reader says of the drill

  TDrillView View;
  // Which layout the widgets have; none yet while the lines wait in the window font.
  std::optional<bool> CompactShown;
  TCodePage CodePage = TCodePage::Utf8;
  std::size_t LineCharacters;  // the most characters a line hands its label

  // Written or dropped by the Exit question at a logout: the close that ends the
  // session does not ask again.
  bool ResultSettled = false;

  // The question and feedback lines as they were when the disguise opened.
  TSavedCaptions SavedCaptions;
  // The first card's question is still to be said.
  bool QuestionPending = false;
};
