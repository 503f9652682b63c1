// A fresh folder of the test's own under the system's temporary folder, removed with everything
// in it when the test ends, so that no test meets what another left and none writes elsewhere.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TTemp_Folder {
public:
  TTemp_Folder() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "tarnel_test_XXXXXX").string();
    if (::mkdtemp(Pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder from " + Pattern);
    // The real path, as the code under test reports it back when it resolves links.
    FPath = std::filesystem::canonical(Pattern);
  }
  ~TTemp_Folder() {
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
  }
  TTemp_Folder(const TTemp_Folder&) = delete;
  TTemp_Folder& operator=(const TTemp_Folder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

private:
  std::filesystem::path FPath;
};
