// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/folder.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>

TFolder ReadFolder(const TTempDir& Dir) {
  namespace fs = std::filesystem;
  TFolder Files;
  for (const auto& Entry : fs::directory_iterator(Dir.Path())) {
    const std::string Name = Entry.path().filename().string();
    const fs::file_status Status = Entry.symlink_status();
    if (fs::is_regular_file(Status)) {
      Files[Name] = Dir.Read(Name);
    } else if (fs::is_directory(Status)) {
      Files[Name] = "<dir>";
    } else if (fs::is_fifo(Status)) {
      Files[Name] = "<fifo>";
    } else if (fs::is_symlink(Status)) {
      Files[Name] = "<link>";
    } else {
      Files[Name] = "<other>";
    }
  }
  return Files;
}

void WriteFolder(const TTempDir& Dir, const TFolder& Files) {
  for (const auto& [Name, Bytes] : Files) Dir.Write(Name, Bytes);
}

TChildResult RunInChild(const std::function<int()>& Work, int TimeoutSeconds) {
  const pid_t Child = fork();
  if (Child < 0) throw std::runtime_error("fork failed");
  if (Child == 0) {
    int Code = 99;
    try {
      Code = Work();
    } catch (...) {
    }
    _exit(Code);
  }
  TChildResult Result;
  int Status = 0;
  rusage Usage{};
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds);
  for (;;) {
    const pid_t Done = wait4(Child, &Status, WNOHANG, &Usage);
    if (Done == Child) break;
    if (Done < 0 && errno != EINTR) throw std::runtime_error("wait4 failed");
    if (!Result.TimedOut && std::chrono::steady_clock::now() > Deadline) {
      Result.TimedOut = true;
      kill(Child, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Result.Exited = WIFEXITED(Status);
  if (Result.Exited) Result.Code = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) Result.Signal = WTERMSIG(Status);
  Result.PeakKiB = Usage.ru_maxrss;
  return Result;
}
