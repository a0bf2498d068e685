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

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* Parent = nullptr);

  // Chosen by the run command once the word list is read.
  void SetCodePage(TCodePage Page) { CodePage = Page; }
  // The run command's first card; false when nothing is left to learn and the
  // program is ending instead.
  [[nodiscard]] bool StartDrill();
  // The setup window's "#" command: narrower, lower, gray and smaller text, once.
  void SetCompactView();

  // Event handlers. A key handler consumes its key by setting it to 0.
  void Edit1KeyPress(QChar& Key);
  void BitBtn1Click();
  void BitBtn1KeyPress(QChar& Key);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  template <typename TCommand>
  void RunDrillCommand(TCommand Command);
  void OpenDisguise();
  void CloseDisguise();
  void ShowView();
  void ShowLayout();
  void ShowColors();
  void SetAnswerBox(const std::string& Bytes);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QPushButton* BitBtn1;

  TDrillView View;
  // Which layout the widgets have; none yet while the lines wait in the window font.
  std::optional<bool> CompactShown;
  TCodePage CodePage = TCodePage::Utf8;

  // The question and feedback lines as they were when the disguise opened.
  TSavedCaptions SavedCaptions;
};
