// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/asuser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/selection.h"
#include "core/wordlist.h"
#include "tests/support/fileseam.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Sets up files as root, plays a user's session on them in an unprivileged child and turns the
// outcome into text that a test can compare. Put, Folder, Link and MakeHome come first, as giving
// files away needs root; AsNobody then runs the work, typically RunTheDrill, and brings its string
// back. Snapshot, taken before and after, shows what changed on disk.
std::string Octal(mode_t Mode) {
  char Text[8];
  // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so a
  // regular file with mode 0100644 gives "0644".
  std::snprintf(Text, sizeof Text, "%04o", Mode & 07777);
  return Text;
}

std::string ErrorBox(const EFileError& Error) { return "error box \""s + Error.what() + ".\""; }

}  // namespace

TSnapshot Snapshot(const fs::path& Root) {
  TSnapshot Files;
  for (auto It = fs::recursive_directory_iterator(Root); It != fs::recursive_directory_iterator();
       ++It) {
    // Lexically: a link must be named where it is, not where it leads.
    const std::string Name = It->path().lexically_relative(Root).string();
    struct stat Status {};
    // lstat describes a link itself; stat would follow it and fail on a dangling one.
    if (lstat(It->path().c_str(), &Status) != 0) throw std::runtime_error("lstat " + Name);
    const std::string Owner = " " + std::to_string(Status.st_uid) + " ";
    if (S_ISLNK(Status.st_mode)) {
      Files[Name] = "-> " + fs::read_symlink(It->path()).string();
    } else if (S_ISDIR(Status.st_mode)) {
      Files[Name] = "dir " + Octal(Status.st_mode) + Owner;
    } else if (S_ISREG(Status.st_mode)) {
      Files[Name] = Octal(Status.st_mode) + Owner + FileBytes(It->path());
    } else {
      // A FIFO, for example, is not opened, since reading it could block.
      Files[Name] = "other";
    }
  }
  return Files;
}

void Put(const fs::path& Path, const std::string& Bytes, mode_t Mode, uid_t Owner) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
  // The mode is set explicitly because the umask cuts the one a new file gets. Owner serves as
  // both user and group.
  if (chmod(Path.c_str(), Mode) != 0 || lchown(Path.c_str(), Owner, Owner) != 0)
    throw std::runtime_error("cannot prepare " + Path.string());
}

void Folder(const fs::path& Path, mode_t Mode, uid_t Owner) {
  fs::create_directory(Path);
  if (chmod(Path.c_str(), Mode) != 0 || chown(Path.c_str(), Owner, Owner) != 0)
    throw std::runtime_error("cannot prepare " + Path.string());
}

void Link(const std::string& Target, const fs::path& Path) {
  fs::create_symlink(Target, Path);
  if (lchown(Path.c_str(), Nobody, Nobody) != 0) throw std::runtime_error("lchown");
}

fs::path MakeHome(const fs::path& Dir) {
  // Others may pass through Dir but not write to it, so the child can change things only below
  // home.
  fs::permissions(Dir, fs::perms(0755));
  Folder(Dir / "home");
  return Dir / "home";
}

std::string AsNobody(const std::function<std::string()>& Work, TChildOptions Options) {
  const TChildResult Result = RunInChild(
      [&] {
        // The child has its own memory, so the string must travel through the report.
        ReportToParent(Work());
        return 0;
      },
      Options.AsNobody().Timeout(60));
  if (!Result.Exited || Result.Code != 0)
    return Result.Report + " (child status " + std::to_string(Result.Code) + ")";
  return Result.Report;
}

std::string RunTheDrill(const std::string& WordList, const std::string& Profile,
                        void (*During)(const fs::path&), TAfterRun After) {
  TRecordingHost Host;
  const TFreshState Fresh(&Host, 3);
  // The opens and renames the kernel refused, as "Openat EACCES": the refusals the
  // program answered by another way are seen here too.
  TFileSeam Seam;
  std::string Run;
  try {
    if (!LoadWordList(WordList) || !LoadProfile(TModeButton::RadioButton1, Profile)) {
      EndProgram();
      Run = "the program ends";
    } else if (PickNextItem() == 0) {
      Run = "the program ends";
    } else {
      Run = "the drill shows";
    }
  } catch (const EFileError& Error) {
    Run = ErrorBox(Error) + ", the setup window stays";
  }
  std::string Next;
  if (After != TAfterRun::Nothing && Run == "the drill shows") {
    if (During != nullptr) During(fs::current_path());
    // Score 0 on every item leaves PickNextItem nothing to show, which is how the work ends.
    const std::uint8_t Score = After == TAfterRun::ExitWithYes ? 2 : 0;
    for (int I = 1; I <= State.EntryCount; ++I) State.Items[I].Score = Score;
    try {
      if (After == TAfterRun::ExitWithYes) {
        // Set before the save, so that an error box caught below is appended to the step it
        // belongs to.
        Next = "; exit: ";
        SaveProfile(true);
        EndProgram();
        Next += "saved, the program ends";
      } else {
        Next = "; last card: ";
        Next += PickNextItem() == 0 && Host.EndRequests > 0 ? "the program ends" : "a card shows";
      }
    } catch (const EProfileNotErased& Error) {
      Next += ErrorBox(Error) + ", the program ends";  // as the window does after the box
    } catch (const EFileError& Error) {
      Next += ErrorBox(Error) + ", the drill stays";
    }
  }
  std::string Said;
  for (const std::string& Message : Host.Messages) Said += Message + " | ";
  std::string Kernel;
  // Refusals of other file calls are left out of the text.
  for (const auto& [Op, Errno] : Seam.Refusals()) {
    if (Op == TFileOp::Open || Op == TFileOp::Openat || Op == TFileOp::Renameat2)
      Kernel += " ["s + FileOpName(Op) + " " + strerrorname_np(Errno) + "]";
  }
  return Said + "run: " + Run + Next + (Kernel.empty() ? "" : ";") + Kernel;
}
