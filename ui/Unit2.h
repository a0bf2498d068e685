// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drill window (TForm2): a one-line strip with the feedback line Label2 and
// the marker Label3 on the left, the answer box Edit1, the question line Label1
// and the Exit button BitBtn1 at the right edge. It also hosts the disguise
// screen, which swaps the strip's texts for a decoy status line.
//
// The window holds no drill rule. Each key handler hands the core's TDrillView
// to one core command (core/drill.h) and then ShowView() copies the view onto
// the widgets. Texts cross the border through the word list's code page
// (ui/codepage.h): the core sees bytes, the widgets see Unicode.
//
// Created hidden at start-up; the setup window's "#" command may switch it to
// the compact layout, and its run command shows it with the first card.

#include <QWidget>
#include <string>

#include "core/drill.h"
#include "ui/codepage.h"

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
  // The run command's first card: question line, "?" in the feedback line, hint 1.
  void ShowFirstCard();
  // The setup window's "#" command: narrower, lower, gray and smaller text.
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
  void ShowColors();
  void SetAnswerBox(const std::string& Bytes);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QPushButton* BitBtn1;

  TDrillView View;
  // Text colours that the core's view leaves out: Label1 and the answer box.
  TColor QuestionColor = TColor::Black;
  TColor AnswerColor = TColor::Black;
  TCodePage CodePage = TCodePage::Utf8;

  // The question and feedback lines as they were when the disguise opened.
  std::string SavedQuestionCaption;
  std::string SavedFeedbackCaption;
};
