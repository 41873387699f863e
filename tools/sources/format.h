// Column formatting of a source text: numbers right-aligned, kept only when the compiled files stay the same byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "common/diagnostics.h"
#include "model/scenario_files.h"

namespace scenario::tool {

// A source formatted, or why it was left as it is.
struct FormatOutcome {
  std::string text;     // the aligned text; the text as it was when refused
  std::string refused;  // empty when the text may be replaced by `text`
};

// Aligns the source `which` of a pair and compiles the pair before and after.
// The aligned text is refused when the sources do not compile to files, hold
// an error (the compiler may not have read all of the text), or when one byte
// of the three files would differ. Bytes outside the numbers are kept as they
// are: Latin-1 text, comments, text fields and line ends (CR LF, LF or CR).
FormatOutcome format_source(const ScenarioNames& names, const SourceTexts& texts, SourceId which);

// The alignment alone: runs of lines that start with the same keyword and hold
// as many fields get each numeric field right-aligned to the widest of its
// column, after one blank.
std::string aligned(std::string_view text);

}  // namespace scenario::tool
