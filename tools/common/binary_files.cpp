// File kinds by name, whole-file reads, and the forwards to the model decoders.
#include "common/binary_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/scenario_dir.h"
#include "common/shown_text.h"
#include "model/general_rows.h"
#include "model/scenario_files.h"
#include "platform/failure.h"

namespace scenario::tool {
namespace {

// The size test comes first so that the unsigned subtraction cannot wrap for a name shorter than
// the tail.
bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

FileKind kind_of(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  // Only the file name is tested, case sensitively, and the order matters. Every "_linea.dat" name
  // also ends in ".dat", so testing ".dat" first would class "R_linea.dat" as a train file.
  if (ends_with(name, ".sim")) return FileKind::Sim;
  if (ends_with(name, "_linea.dat")) return FileKind::LineDat;
  if (ends_with(name, ".dat")) return FileKind::TrainDat;
  return FileKind::Unknown;
}

std::string read_binary_file(const std::filesystem::path& file) {
  // errno is reset so that a value left by an earlier call is not reported. The reason is appended
  // only when the open itself left one.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw Failure("cannot open " + quoted_path(file) + (errno != 0 ? ": " + std::string(std::strerror(errno)) : ""),
                  FailureDetail{.kind = FailureKind::Io, .expected = "open", .found = file.string()});
  }
  std::ostringstream bytes;
  // The whole stream buffer is copied. Only in.bad() counts as a read failure, so an empty file
  // yields an empty string.
  bytes << in.rdbuf();
  if (in.bad()) throw Failure("cannot read " + quoted_path(file));
  // Moving out of the stream returns its buffer without another copy of the bytes.
  return std::move(bytes).str();
}

std::optional<std::string> read_if_present(const std::filesystem::path& file) {
  std::error_code ec;
  // is_regular_file follows links. A missing path, a folder, a dangling link or an error while
  // querying all give nullopt without throwing, because the error goes into `ec`. A file that is
  // present but unreadable still throws in read_binary_file.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return read_binary_file(file);
}

SimFile decode_sim(std::string_view bytes, std::string_view name) { return scenario::decode_sim(bytes, name); }

std::vector<TrainCell> decode_dat(std::string_view bytes, std::string_view name) {
  return scenario::decode_dat(bytes, name);
}

TrainCell decode_cell(const char* p) { return scenario::decode_cell(p); }

LineValues decode_linea(std::string_view bytes, std::string_view name) {
  const LinePlan plan = scenario::decode_linea(bytes, name);
  LineValues v;
  // Points run from 0 to last_point() inclusive, hence the +1. Column 0 of the plan gives X and
  // column 1 gives Y.
  v.x.reserve(static_cast<std::size_t>(plan.last_point()) + 1);
  v.y.reserve(static_cast<std::size_t>(plan.last_point()) + 1);
  for (std::int64_t m = 0; m <= plan.last_point(); ++m) {
    v.x.push_back(plan.get(m, 0));
    v.y.push_back(plan.get(m, 1));
  }
  return v;
}

namespace {

// Throws Failure (kind Io, exit 2) for a path the command cannot use.
[[noreturn]] void usage_error(const std::string& what) { throw Failure(what, FailureDetail{.kind = FailureKind::Io}); }

std::filesystem::path sim_of(const std::filesystem::path& path, const std::string& route, const std::string& train) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return choose_sim_file(path, route, train);
  switch (kind_of(path)) {
    case FileKind::Sim:
      return path;
    case FileKind::TrainDat:
      // A train file names its scenario by its stem: the .sim is that stem plus
      // kScenarioFileSuffix in the same folder.
      return path.parent_path() / (path.stem().string() + std::string(kScenarioFileSuffix));
    case FileKind::LineDat: {
      const std::string name = path.filename().string();
      // The route is the file name without kLineFileSuffix. A --route given on the command line
      // overrides it, and a bare file name is searched in ".".
      const std::string line_route = name.substr(0, name.size() - std::string(kLineFileSuffix).size());
      return choose_sim_file(path.parent_path().empty() ? "." : path.parent_path(), route.empty() ? line_route : route,
                             train);
    }
    case FileKind::Unknown:
      break;
  }
  // Only FileKind::Unknown and folders that fail no earlier test reach this line. usage_error
  // never returns, so the function needs no return after it.
  usage_error(path.string() + ": unknown file kind; give a folder, a .sim, a .dat or a linea.dat");
}

}  // namespace

FileSet read_file_set(const std::filesystem::path& path, const std::string& route, const std::string& train) {
  FileSet set;
  set.sim = sim_of(path, route, train);
  set.bytes.sim = read_binary_file(set.sim);
  const std::filesystem::path dir = set.sim.parent_path();
  // The .dat is derived from the .sim stem and must exist, or read_binary_file throws. Only the
  // linea.dat is optional.
  set.bytes.dat = read_binary_file(dir / (set.sim.stem().string() + std::string(kTrainFileSuffix)));
  // The route is the name row 85 holds; its plan lies beside the others when it was compiled.
  try {
    // The .sim is decoded here only to learn the route name. A decode failure leaves the linea
    // bytes empty instead of failing the read.
    const SimFile sim = decode_sim(set.bytes.sim, set.sim.filename().string());
    const std::filesystem::path linea = dir / (general_field(sim.rows, kRouteName) + std::string(kLineFileSuffix));
    if (std::filesystem::exists(linea)) set.bytes.linea = read_binary_file(linea);
  } catch (const Failure&) {
    // A .sim that cannot be decoded is refused by the decompiler with its reason.
  }
  return set;
}

}  // namespace scenario::tool
