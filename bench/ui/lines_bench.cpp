// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The drill window's cost of long cards, offscreen: the run command up to the
// first card's paint, and a wrong answer's repaint, for a normal list against a
// one-entry list whose question fills nearly the 1 MiB a list may hold, and 200
// entries with 5 KB questions. Goals: the first card of the huge list within
// 1.5x a normal list's time, keys with 5 KB questions within 1.2x.
//
//   QT_QPA_PLATFORM=offscreen lines_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstddef>
#include <string>

#include "tests/support/support.h"
#include "tests/ui/uitest.h"

namespace {

enum TList { Normal, HugeQuestion, LongQuestions };

std::string Repeated(const std::string& Text, std::size_t Size) {
  std::string Result;
  while (Result.size() < Size) Result += Text;
  return Result;
}

// The list and a profile that has every entry still to learn.
void WriteList(const TTempDir& Dir, TList List) {
  const std::string Question = "\xd0\xb2\xd0\xbe\xd0\xbf\xd1\x80\xd0\xbe\xd1\x81 ";  // a word
  std::string Words;
  int Entries = 200;
  if (List == HugeQuestion) {
    Words = Repeated(Question, 1040000) + "_kot\r\n";
    Entries = 1;
  } else {
    const std::string Text = List == Normal ? Question : Repeated(Question, 5000);
    for (int I = 0; I < Entries; ++I) Words += Text + std::to_string(I) + "_kot_note\r\n";
  }
  Dir.Write("words.txt", Words);
  Dir.Write("vorn", std::string(static_cast<std::size_t>(Entries), '\x07'));
}

void BM_FirstCard(benchmark::State& Bench) {
  TTempDir Dir;
  WriteList(Dir, static_cast<TList>(Bench.range(0)));
  for (auto _ : Bench) {
    TWindows W;
    W.Run(Dir.File("words.txt"), Dir.File("vorn"));
    W.Form2.repaint();
  }
}

void BM_WrongAnswer(benchmark::State& Bench) {
  TTempDir Dir;
  WriteList(Dir, static_cast<TList>(Bench.range(0)));
  TWindows W;
  W.Run(Dir.File("words.txt"), Dir.File("vorn"));
  for (auto _ : Bench) {
    TypeText(W.AnswerBox(), QStringLiteral("x"));
    QTest::keyClick(W.AnswerBox(), Qt::Key_Return);
    W.Form2.repaint();
  }
}

}  // namespace

BENCHMARK(BM_FirstCard)
    ->ArgName("list")
    ->Arg(Normal)
    ->Arg(HugeQuestion)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrongAnswer)
    ->ArgName("list")
    ->Arg(Normal)
    ->Arg(LongQuestions)
    ->Arg(HugeQuestion)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
  PrepareDesktop();
  QApplication Application(argc, argv);
  SetUpApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
