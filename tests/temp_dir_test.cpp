// The tests' temporary folder: fresh, private, distinct per object, and gone afterwards even when locked inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

TEST(TempDir, IsAFreshEmptyFolderOfItsOwnerAloneNamedByItsPrefix) {
  const TempDir a("temp_dir_test");
  const TempDir b("temp_dir_test");
  for (const TempDir* d : {&a, &b}) {
    ASSERT_TRUE(fs::is_directory(d->path()));
    EXPECT_TRUE(fs::is_empty(d->path()));
    EXPECT_EQ(d->path().parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(d->path().filename().string().starts_with("temp_dir_test_")) << d->path();
    EXPECT_EQ(fs::status(d->path()).permissions() & fs::perms::all, fs::perms::owner_all) << d->path();
  }
  EXPECT_NE(a.path(), b.path());
}

// Tests lock folders inside to make writes fail; the removal must still reach
// everything, or each run would leave its folder behind.
TEST(TempDir, IsRemovedWithEverythingInItEvenFoldersLockedInside) {
  fs::path kept;
  {
    const TempDir d;
    kept = d.path();
    const fs::path locked = d.path() / "locked";
    fs::create_directories(locked / "deeper");
    std::ofstream(locked / "deeper" / "file") << "bytes";
    fs::permissions(locked / "deeper", fs::perms::owner_read);
    fs::permissions(locked, fs::perms::none);
    fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(kept)) << kept;
}

}  // namespace
}  // namespace scenario
