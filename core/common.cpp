// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common.h"

#include <chrono>
#include <random>

// Holds the process-wide training state, forwards the core's messages and end requests to the host
// currently set, and serves random draws from one shared generator.
TTrainingState State;

namespace {
THost* CurrentHost = nullptr;
std::mt19937 Generator;
}  // namespace

void ResetState() { State = TTrainingState{}; }

void SetHost(THost* Host) { CurrentHost = Host; }

void ShowMessage(const std::string& Text) {
  if (CurrentHost != nullptr) CurrentHost->ShowMessage(Text);
}

void EndProgram() {
  if (CurrentHost != nullptr) CurrentHost->EndProgram();
}

void SeedRandomFromClock() {
  const auto Ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  Generator.seed(static_cast<std::uint32_t>(Ticks ^ (Ticks >> 32)));
}

void SeedRandom(std::uint32_t Seed) { Generator.seed(Seed); }

int Random(int Bound) {
  // The distribution needs its lower limit not above its upper one; a Bound of 0 would ask for
  // 0..-1.
  if (Bound < 1) return 0;
  return std::uniform_int_distribution<int>(0, Bound - 1)(Generator);
}
