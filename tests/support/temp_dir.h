// A fresh private folder for a test or a benchmark, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace scenario::test_support {

// A folder made by mkdtemp under the system's temporary directory: a name no
// other process holds, readable by its owner only, so tests that run at the
// same time never share one and a planted link cannot stand in for it.
// The name starts with `prefix`, to tell whose folder a leftover was.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "scenario") {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot create a temporary folder " + pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
  }

  // Tests take write or search permission away from folders inside to see a
  // write fail; the owner's permissions come back first so that the removal
  // reaches everything. Errors are ignored: a destructor must not throw.
  ~TempDir() {
    std::error_code ec;
    give_back_owner_permissions(path_);
    std::filesystem::remove_all(path_, ec);
  }

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  static void give_back_owner_permissions(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      if (it->is_directory(kind) && !it->is_symlink(kind)) give_back_owner_permissions(it->path());
    }
  }

  std::filesystem::path path_;
};

}  // namespace scenario::test_support
