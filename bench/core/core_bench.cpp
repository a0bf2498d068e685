// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The core's share of each drill step, timed at a small word list (10 entries)
// and a full one (200) so that any growth with the list shows. Budgets: one
// answered card (Enter -> CheckAnswer -> next card) within 20 us, the run command
// (word list, profile, first card) within 1 ms, both at 200 entries.
//
// Every benchmark works on files in a scratch folder of its own, with a host that
// takes the core's messages and end requests.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/common.h"
#include "core/drill.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/selection.h"
#include "core/wordlist.h"
#include "tests/support/support.h"

namespace {

TRecordingHost Host;  // what it records is never read

// A line shaped like a real entry: English, Russian (UTF-8), a note and two
// hints, about 70 bytes.
std::string Entry(int N) {
  const std::string No = std::to_string(N);
  return "word" + No + "_\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE" + No + "_note on word " + No +
         ", irregular_w" + No + "..._\xD1\x81\xD0\xBB" + No + "...";
}

std::string WordList(int Entries) {
  std::string Text;
  for (int N = 1; N <= Entries; ++N) Text += Entry(N) + "\r\n";
  return Text;
}

// Scores spread over 1..7 in no order, as after some days of practice: the sort
// has work to do and the threshold leaves part of the list out of the draw.
std::string Profile(int Entries) {
  std::string Bytes;
  for (int N = 1; N <= Entries; ++N) Bytes.push_back(static_cast<char>(1 + (N * 5) % 7));
  return Bytes;
}

// A scratch folder with a word list and a matching profile, loaded into the state.
class TLoadedDrill {
 public:
  explicit TLoadedDrill(int Entries)
      : WordListPath(Folder.File("words.txt")), ProfilePath(Folder.File("vorn")) {
    Folder.Write("words.txt", WordList(Entries));
    Folder.Write("vorn", Profile(Entries));
    ResetState();
    SetHost(&Host);
    SeedRandom(12345);
    if (!LoadWordList(WordListPath) || !LoadProfile(TModeButton::RadioButton1, ProfilePath))
      throw std::runtime_error("the benchmark's files did not load");
  }
  ~TLoadedDrill() {
    SetHost(nullptr);
    ReleaseProfile();
    ResetState();
  }
  TLoadedDrill(const TLoadedDrill&) = delete;
  TLoadedDrill& operator=(const TLoadedDrill&) = delete;

  TTempDir Folder;
  std::string WordListPath;
  std::string ProfilePath;
};

int Entries(const benchmark::State& Bench) { return static_cast<int>(Bench.range(0)); }

void BM_LoadWordList(benchmark::State& Bench) {
  TLoadedDrill Drill(Entries(Bench));
  for (auto _ : Bench) benchmark::DoNotOptimize(LoadWordList(Drill.WordListPath));
}

void BM_LoadProfile(benchmark::State& Bench) {
  TLoadedDrill Drill(Entries(Bench));
  for (auto _ : Bench) {
    benchmark::DoNotOptimize(LoadProfile(TModeButton::RadioButton1, Drill.ProfilePath));
  }
}

// Each draw starts from the profile's own order, the most sorting a draw can
// meet; during a drill the items are already ranked but for one changed score.
void BM_PickNextItem(benchmark::State& Bench) {
  TLoadedDrill Drill(Entries(Bench));
  const auto Unranked = State.Items;
  for (auto _ : Bench) {
    State.Items = Unranked;
    benchmark::DoNotOptimize(PickNextItem());
  }
}

// Enter with the right answer: score down, draw, split the next entry, fill the
// view. An item about to be learned is put back to 7 first, so the list never
// runs out and every iteration is an ordinary card.
void BM_AnswerCycle(benchmark::State& Bench) {
  TLoadedDrill Drill(Entries(Bench));
  TDrillView View;
  bool Going = StartDrill(View);
  for (auto _ : Bench) {
    TItem& Item = State.Items[State.CurrentPos];
    if (Item.Score == 1) Item.Score = InitialScore;
    View.AnswerBox = State.Answer;
    Going = Going && CheckAnswer(View);
    benchmark::DoNotOptimize(View);
  }
  if (!Going) Bench.SkipWithError("the drill ran out of cards");
}

// Dominated by the two fsync calls that make the rewrite survive a power cut, so
// the figure says more about the disk than about the code.
void BM_SaveProfile(benchmark::State& Bench) {
  TLoadedDrill Drill(Entries(Bench));
  for (auto _ : Bench) SaveProfile(true);
}

// The core part of the run command, as a new process meets it: empty state,
// seed, word list, existing profile, first card.
void RunCommand(const TLoadedDrill& Drill) {
  ResetState();
  SeedRandomFromClock();
  if (!LoadWordList(Drill.WordListPath)) throw std::runtime_error("no word list");
  if (!LoadProfile(TModeButton::RadioButton1, Drill.ProfilePath))
    throw std::runtime_error("no profile");
  TDrillView View;
  if (!StartDrill(View)) throw std::runtime_error("nothing to learn");
  benchmark::DoNotOptimize(View);
}

void BM_RunCommand(benchmark::State& Bench) {
  TLoadedDrill Drill(Entries(Bench));
  for (auto _ : Bench) {
    RunCommand(Drill);
    benchmark::DoNotOptimize(State.Question);
  }
}

// The very first run of a word list: the profile is missing and is created,
// which writes and syncs it.
void BM_RunCommandNewProfile(benchmark::State& Bench) {
  TLoadedDrill Drill(Entries(Bench));
  for (auto _ : Bench) {
    Bench.PauseTiming();
    DeleteFile(Drill.ProfilePath);
    Bench.ResumeTiming();
    RunCommand(Drill);
    benchmark::DoNotOptimize(State.Question);
  }
}

}  // namespace

BENCHMARK(BM_LoadWordList)->ArgName("entries")->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadProfile)->ArgName("entries")->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickNextItem)->ArgName("entries")->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerCycle)->ArgName("entries")->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveProfile)->ArgName("entries")->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunCommand)->ArgName("entries")->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunCommandNewProfile)->ArgName("entries")->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
