// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The training core of wordstrip: one process-wide training state and the plain
// procedures that change it.
//
//   common    the state record, the random generator and THost, the one way the
//             core reaches the windows (message box, end of program)
//   fileio    checked POSIX file calls; every failure becomes an EFileError
//   wordlist  reads the word list and splits an entry into a card
//   profile   loads, creates and rewrites the binary progress profile
//   selection ranks the items by score and draws the next card
//   drill     what each drill key, the compact view and the disguise do to the
//             state and to the TDrillView, the drill window's whole display
//
// Nothing here includes Qt, so every drill rule runs in plain unit tests.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

constexpr int MaxEntries = 200;
constexpr std::uint8_t InitialScore = 7;
constexpr int FieldCount = 10;  // fields of one entry: english, russian, note, 7 hints
constexpr int HintCapacity = 7;

// A fixed array indexed 1..N like the entry numbers of the word list. Index 0
// (or anything past N) is a programming error and throws instead of quietly
// touching a slot nobody owns.
template <typename T, int N>
class TOneBased {
 public:
  T& operator[](int Index) { return Slots[Slot(Index)]; }
  const T& operator[](int Index) const { return Slots[Slot(Index)]; }

 private:
  static std::size_t Slot(int Index) {
    if (Index < 1 || Index > N) throw std::out_of_range("index outside 1.." + std::to_string(N));
    return static_cast<std::size_t>(Index - 1);
  }
  std::array<T, static_cast<std::size_t>(N)> Slots{};
};

struct TItem {
  std::uint8_t Score;
  std::uint8_t EntryNo;
};
static_assert(sizeof(TItem) == 2);
static_assert(MaxEntries <= 255, "entry numbers are held in one byte");

struct TTrainingState {
  std::string WordListName;
  TOneBased<std::string, MaxEntries> Entries;
  TOneBased<TItem, MaxEntries> Items;
  TOneBased<std::uint8_t, MaxEntries> Scores;
  std::int32_t EntryCount = 0;
  std::string ProfileName;
  std::string Question;
  std::string Answer;
  std::string Note;
  TOneBased<std::string, HintCapacity> Hints;
  std::uint8_t HintCount = 0;
  std::uint8_t Mode = 0;  // 1 eng --> rus, 2 rus --> eng, 3 duplex
  std::int32_t CurrentPos = 0;
  std::uint8_t HintStep = 0;
  bool CompactView = false;
  bool DisguiseOn = false;
  bool WorkOver = false;  // every entry was learned: the run ended by the end of the work
};

extern TTrainingState State;  // the one training state

// The program's exit status when its run ended by the end of the work, so that
// whoever started it on one list of a deck can go on with the next.
constexpr int WorkOverExitStatus = 3;

void ResetState();  // everything back to empty, zero, false

struct THost {  // how the core reaches the windows
  virtual ~THost() = default;
  virtual void ShowMessage(const std::string& Text) = 0;  // the message box
  virtual void EndProgram() = 0;                          // ask the event loop to stop
};

// Without a host (before the windows exist) messages go nowhere.
void SetHost(THost* Host);
void ShowMessage(const std::string& Text);
void EndProgram();

// The core's one random generator.
void SeedRandomFromClock();           // the run command calls this
void SeedRandom(std::uint32_t Seed);  // tests make draws repeatable
int Random(int Bound);                // uniform in 0..Bound-1; 0 when Bound < 1
