// Tests of reading a file that may be absent: its exact bytes, nothing for no file or a folder, a failure when unreadable.
#include "common/binary_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;

// Every byte value, NUL and CR LF included: the file comes back as it is.
std::string every_byte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes + "\r\n";
}

struct PresenceCase {
  const char* name;
  std::function<void(const fs::path& at)> plant;  // what stands at the name read
  std::optional<std::string> read;                 // absent: nothing read
};

std::ostream& operator<<(std::ostream& os, const PresenceCase& c) { return os << c.name; }

class ReadIfPresent : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(ReadIfPresent, ReadsTheBytesOfARegularFileAndNothingElse) {
  const PresenceCase& c = GetParam();
  TempDir tmp;
  const fs::path at = tmp.path() / "Castrovelde_Ardis_R31708.sim";
  c.plant(at);
  EXPECT_EQ(read_if_present(at), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIfPresent,
    ::testing::Values(
        PresenceCase{"Present", [](const fs::path& at) { spit(at, every_byte()); }, every_byte()},
        PresenceCase{"PresentAndEmpty", [](const fs::path& at) { spit(at, ""); }, std::string()},
        PresenceCase{"ThroughALink",
                     [](const fs::path& at) {
                       spit(at.parent_path() / "real.sim", "linked");
                       fs::create_symlink("real.sim", at);
                     },
                     std::string("linked")},
        PresenceCase{"Absent", [](const fs::path&) {}, std::nullopt},
        PresenceCase{"AFolderAtTheName", [](const fs::path& at) { fs::create_directory(at); }, std::nullopt},
        PresenceCase{"ADanglingLink", [](const fs::path& at) { fs::create_symlink("gone.sim", at); },
                     std::nullopt}),
    [](const ::testing::TestParamInfo<PresenceCase>& i) { return std::string(i.param.name); });

// A file that is there but cannot be read is a failure naming it, never
// taken for an absent one: a command would otherwise go on without it.
TEST(ReadIfPresentUnreadable, FailsNamingTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
  TempDir tmp;
  const fs::path at = tmp.path() / "locked.sim";
  spit(at, "bytes");
  fs::permissions(at, fs::perms::none);
  try {
    read_if_present(at);
    FAIL() << "read a file without read permission";
  } catch (const Failure& f) {
    EXPECT_THAT(f.what(), ::testing::HasSubstr("locked.sim"));
    EXPECT_EQ(f.detail().kind, FailureKind::Io);
  }
}

}  // namespace
}  // namespace scenario::tool
