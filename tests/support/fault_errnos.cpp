// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fault_errnos.h"

#include <cerrno>

#include "tests/support/fileseam.h"

std::vector<int> ErrnosFor(TFileOp Op) {
  switch (Op) {
    case TFileOp::Lstat:  // ENOENT there is "no such file", the existence test's answer
    case TFileOp::Stat:
      return {EACCES, EIO};
    case TFileOp::Open:
      return {ENOENT, EACCES, EISDIR, EMFILE, ENOSPC, EIO, EINTR};
    case TFileOp::Openat:
      return {ENOENT, EACCES, EMFILE, ENOSPC, EIO, EINTR, EOPNOTSUPP};
    case TFileOp::Read:
      return {EISDIR, EIO, EINTR, TFileSeam::ReadOneByte};
    case TFileOp::Write:
    case TFileOp::Pwrite:
      return {ENOSPC, EIO, EINTR, TFileSeam::WriteHalf};
    case TFileOp::Fsync:
    case TFileOp::Close:
      return {ENOSPC, EIO};
    case TFileOp::Renameat:  // EPERM: a sticky folder and someone else's profile
      return {ENOENT, EACCES, EISDIR, ENOSPC, EIO, EPERM};
    case TFileOp::Renameat2:  // EINVAL: a filesystem without the no-replace flag
      return {ENOENT, EACCES, ENOSPC, EIO, EINVAL};
    case TFileOp::Linkat:  // EEXIST: the name was taken meanwhile; ENOENT: no /proc
      return {ENOSPC, EIO, EEXIST, ENOENT, EPERM};
    case TFileOp::Unlinkat:  // EACCES: a folder that keeps its names
      return {EACCES, EISDIR, EIO};
    case TFileOp::Fchown:  // EPERM: the process may not give the file away
    case TFileOp::Fchmod:  // ENOSYS: a filesystem that keeps no owners or modes
      return {EPERM, EIO, ENOSYS};
    case TFileOp::Flock:  // ENOLCK: a filesystem without locks
      return {ENOLCK, EINTR};
    case TFileOp::Mkdirat:  // the importer's: no command of the drill makes a folder
      return {EACCES, ENOSPC, EIO};
    case TFileOp::Fdopendir:  // the importer's too: no command of the drill lists a folder
    case TFileOp::Readdir:
    case TFileOp::Closedir:
    case TFileOp::Fstatat:
    case TFileOp::Fstat:
    case TFileOp::Ftruncate:
    case TFileOp::Readlink:
      return {EIO};
  }
  return {};
}

std::string ErrnoName(int Errno) {
  switch (Errno) {
    case ENOENT:
      return "ENOENT";
    case EACCES:
      return "EACCES";
    case EPERM:
      return "EPERM";
    case EISDIR:
      return "EISDIR";
    case EMFILE:
      return "EMFILE";
    case ENOSPC:
      return "ENOSPC";
    case EIO:
      return "EIO";
    case EINTR:
      return "EINTR";
    case EINVAL:
      return "EINVAL";
    case EEXIST:
      return "EEXIST";
    case EOPNOTSUPP:
      return "EOPNOTSUPP";
    case ENOSYS:
      return "ENOSYS";
    case ENOLCK:
      return "ENOLCK";
    case TFileSeam::ReadOneByte:
    case TFileSeam::WriteHalf:
      return "Short";
  }
  return std::to_string(Errno);
}
