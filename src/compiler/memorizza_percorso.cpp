// The generator's path: the compile, then the write sequence of the three binary files.
#include "compiler/memorizza_percorso.h"

#include "compiler/serialise.h"

namespace scenario {

CompileResult memorizza_percorso(const ScenarioNames& names, SourceFiles& sources, const std::filesystem::path& dir) {
  CompileResult r = compile(names, CompileOptions{}, sources);
  if (r.failure) throw *r.failure;
  if (!r.guard) write_all(serialise_recorded(r), dir, names);
  return r;
}

}  // namespace scenario
