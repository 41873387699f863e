// The one way the tool compiles a pair of sources: names, texts and options in; the compiler's result, the files (or why there are none) and the report out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/warning_names.h"
#include "compiler/compile.h"
#include "compiler/serialise.h"

namespace scenario::tool {

// Every message of one compilation, in source order: the compiler's recorded
// errors, then the warnings about the texts and their fields (as errors where
// the warning settings ask). Render them with render_text, render_json or
// render_sarif (common/diagnostics.h), whose output stays within bound_of()
// whatever the texts hold.
//
// Only the messages a rendering with `max_per_name` shows are kept (all with
// 0); the others are counted in `held`, and every message in the totals.
struct CompileReport {
  std::vector<Message> messages;
  HeldCounts held;
  std::size_t errors = 0;
  std::size_t warnings = 0;
};

// Why a compile left no files: the cases in which the generator writes nothing.
enum class NoFiles {
  None,        // the files are there
  StampGuard,  // the stamp guard failed; its code is the result's guard
  Failure,     // a runtime failure ended the compile after the passes; it is the result's failure
  TooLong,     // a text too long for its record, reported at the record that wrote it
};

struct AnalysisOptions {
  bool line_plan = true;  // compile the track plan, as the generator does
  bool account = true;    // keep the account: which record wrote each piece (messages and explanations need it)
  // The plan's file is by far the largest: a caller that only compares a
  // compiled plan with a file it holds leaves it out (plan_matches).
  PlanBytes plan = PlanBytes::Serialised;
  bool report = true;                // build the report; a caller after the bytes alone skips it
  WarningSettings warnings{};        // -Wno-NAME, -Werror=NAME, --werror
  std::size_t max_per_name = 0;      // messages of one name kept in the report; 0: all
  // The state after the line pass, kept between analyses of one pair by the
  // caller (the language server, once per pair): an analysis whose line text,
  // names and compile options are those of the last one skips the line pass.
  // None: every analysis compiles both sources.
  LineStageCache* line_stage = nullptr;
};

// One compile of a pair.
struct Analysis {
  ScenarioNames names;
  SourceTexts texts;
  CompileResult result;
  // Present whatever errors the sources hold, as the generator would write
  // them; absent exactly when `no_files` says why.
  std::optional<BinaryFiles> files;
  NoFiles no_files = NoFiles::None;
  CompileReport report;  // empty unless the options ask for it

  // Whether the files are there and the sources have no error at all.
  bool clean() const { return files.has_value() && result.report.StatusCode == 0; }
};

// Compiles the two texts (an absent one is a missing file) exactly as the
// generator would, serialises the files and, when asked, builds the report.
// Nothing is read from or written to disk; nothing is thrown for the texts'
// content.
Analysis analyse(const ScenarioNames& names, SourceTexts texts, const AnalysisOptions& options);

// The messages of a compile already made, with the warnings switched as
// `settings` ask.
CompileReport report_of(const CompileResult& result, const SourceTexts& texts, const WarningSettings& settings,
                        std::size_t max_per_name = 0);

// A pair found on disk: the folder, the names and both texts as read.
struct PairOnDisk {
  std::filesystem::path dir;
  ScenarioNames names;
  SourceTexts texts;  // a source that is not there is absent
};

// The pair to compile from a folder or from one of its two sources (see
// select_sources). Throws Failure when the folder does not say which pair,
// or when a source that is there cannot be read.
PairOnDisk read_pair(const std::filesystem::path& dir_or_file, const std::string& route, const std::string& train);

}  // namespace scenario::tool
