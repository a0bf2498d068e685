#pragma once
// Helpers shared by the core and window tests: a scratch folder and a host that
// records what the core asked of the windows.

#include <filesystem>
#include <string>
#include <vector>

#include "core/common.h"

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return Root; }
  std::string File(const std::string& Name) const { return (Root / Name).string(); }
  void Write(const std::string& Name, const std::string& Bytes) const;
  std::string Read(const std::string& Name) const;
  bool Exists(const std::string& Name) const;
  std::vector<std::string> Names() const;  // every entry of the folder, sorted

 private:
  std::filesystem::path Root;
};

class TRecordingHost : public THost {
 public:
  void ShowMessage(const std::string& Text) override { Messages.push_back(Text); }
  void EndProgram() override { ++EndRequests; }

  std::vector<std::string> Messages;
  int EndRequests = 0;
};
