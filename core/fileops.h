// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file seam, private to core/fileio.cpp and the tests' fault injector: every
// system call of the core's file work goes through FileOps, so a test can make
// any single call fail with a chosen errno or come up short.
//
// One list, WORDSTRIP_FILE_OPS, makes the table's entries, the system's entries,
// the TFileOp enum and the names, so that they cannot drift apart: a call added
// here is in the seam and in the generated fault table at once.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

// X(Name, the system's function, result, parameters, arguments)
#define WORDSTRIP_FILE_OPS(X)                                                                      \
  X(Open, ::open, int, (const char* Path, int Flags, mode_t Mode), (Path, Flags, Mode))            \
  X(Openat, ::openat, int, (int DirFd, const char* Path, int Flags, mode_t Mode),                  \
    (DirFd, Path, Flags, Mode))                                                                    \
  X(Read, ::read, ssize_t, (int Fd, void* Buffer, std::size_t Count), (Fd, Buffer, Count))         \
  X(Write, ::write, ssize_t, (int Fd, const void* Buffer, std::size_t Count), (Fd, Buffer, Count)) \
  X(Pwrite, ::pwrite, ssize_t, (int Fd, const void* Buffer, std::size_t Count, off_t Offset),      \
    (Fd, Buffer, Count, Offset))                                                                   \
  X(Fsync, ::fsync, int, (int Fd), (Fd))                                                           \
  X(Renameat, ::renameat, int, (int FromDir, const char* From, int ToDir, const char* To),         \
    (FromDir, From, ToDir, To))                                                                    \
  X(Renameat2, ::renameat2, int,                                                                   \
    (int FromDir, const char* From, int ToDir, const char* To, unsigned Flags),                    \
    (FromDir, From, ToDir, To, Flags))                                                             \
  X(Linkat, ::linkat, int, (int FromDir, const char* From, int ToDir, const char* To, int Flags),  \
    (FromDir, From, ToDir, To, Flags))                                                             \
  X(Close, ::close, int, (int Fd), (Fd))                                                           \
  X(Unlinkat, ::unlinkat, int, (int DirFd, const char* Path, int Flags), (DirFd, Path, Flags))     \
  X(Lstat, ::lstat, int, (const char* Path, struct stat* Status), (Path, Status))                  \
  X(Stat, ::stat, int, (const char* Path, struct stat* Status), (Path, Status))                    \
  X(Fstat, ::fstat, int, (int Fd, struct stat* Status), (Fd, Status))                              \
  X(Fchmod, ::fchmod, int, (int Fd, mode_t Mode), (Fd, Mode))                                      \
  X(Fchown, ::fchown, int, (int Fd, uid_t Owner, gid_t Group), (Fd, Owner, Group))                 \
  X(Ftruncate, ::ftruncate, int, (int Fd, off_t Length), (Fd, Length))                             \
  X(Readlink, ::readlink, ssize_t, (const char* Path, char* Buffer, std::size_t Size),             \
    (Path, Buffer, Size))                                                                          \
  X(Flock, ::flock, int, (int Fd, int Operation), (Fd, Operation))                                 \
  X(Mkdirat, ::mkdirat, int, (int DirFd, const char* Path, mode_t Mode), (DirFd, Path, Mode))      \
  X(Fstatat, ::fstatat, int, (int DirFd, const char* Path, struct stat* Status, int Flags),        \
    (DirFd, Path, Status, Flags))                                                                  \
  X(Fdopendir, ::fdopendir, DIR*, (int Fd), (Fd))                                                  \
  X(Readdir, ::readdir, struct dirent*, (DIR * Listing), (Listing))                                \
  X(Closedir, ::closedir, int, (DIR * Listing), (Listing))

// std::function rather than plain pointers, so that a test's stand-in can carry
// its own state instead of reaching for globals.
struct TFileOps {
#define WORDSTRIP_FILE_OP_ENTRY(Name, Call, Result, Params, Args) std::function<Result Params> Name;
  WORDSTRIP_FILE_OPS(WORDSTRIP_FILE_OP_ENTRY)
#undef WORDSTRIP_FILE_OP_ENTRY
};

extern const TFileOps SystemFileOps;
extern TFileOps FileOps;  // what the core calls; SystemFileOps unless a test swapped entries

// One for each entry of TFileOps, in the same order.
enum class TFileOp {
#define WORDSTRIP_FILE_OP_ENUM(Name, ...) Name,
  WORDSTRIP_FILE_OPS(WORDSTRIP_FILE_OP_ENUM)
#undef WORDSTRIP_FILE_OP_ENUM
};

inline constexpr TFileOp AllFileOps[] = {
#define WORDSTRIP_FILE_OP_ALL(Name, ...) TFileOp::Name,
    WORDSTRIP_FILE_OPS(WORDSTRIP_FILE_OP_ALL)
#undef WORDSTRIP_FILE_OP_ALL
};

inline constexpr const char* FileOpNames[] = {
#define WORDSTRIP_FILE_OP_NAME(Name, ...) #Name,
    WORDSTRIP_FILE_OPS(WORDSTRIP_FILE_OP_NAME)
#undef WORDSTRIP_FILE_OP_NAME
};

// "Openat" for TFileOp::Openat: the name used in traces and test names.
inline const char* FileOpName(TFileOp Op) { return FileOpNames[static_cast<std::size_t>(Op)]; }
