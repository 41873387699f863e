// The tool's one compile of a pair, its report, and the reading of a pair from disk.
#include "analysis/analysis.h"

#include <system_error>
#include <utility>

#include "analysis/compile_outcome.h"
#include "analysis/error_messages.h"
#include "analysis/lint.h"
#include "analysis/message_sink.h"
#include "analysis/read_summary.h"
#include "analysis/text_checks.h"
#include "analysis/warnings.h"
#include "common/binary_files.h"
#include "common/source_dir.h"
#include "model/source_files.h"
#include "platform/failure.h"

namespace scenario::tool {

Analysis analyse(const ScenarioNames& names, SourceTexts texts, const AnalysisOptions& options) {
  Analysis a;
  a.names = names;
  a.texts = std::move(texts);
  // Copies: "deleting" a text in memory must not lose what the messages quote.
  SourceFiles sources = SourceFiles::in_memory(a.texts.line, a.texts.train);
  a.result = compile(names,
                     scenario::CompileOptions{
                         .line_plan = options.line_plan, .account = options.account, .line_stage = options.line_stage},
                     sources);
  if (a.result.guard) {
    a.no_files = NoFiles::StampGuard;
  } else if (a.result.failure) {
    a.no_files = NoFiles::Failure;
  } else {
    // Serialised before the report, so that a text too long for its record
    // is reported at the record that wrote it.
    try {
      a.files = serialise_recorded(a.result, options.plan);
    } catch (const Failure&) {
      a.no_files = NoFiles::TooLong;
    }
  }
  if (options.report) a.report = report_of(a.result, a.texts, options.warnings, options.max_per_name);
  return a;
}

CompileReport report_of(const CompileResult& result, const SourceTexts& texts, const WarningSettings& settings,
                        std::size_t max_per_name) {
  const CompileOutcome outcome{result, texts};
  MessageSink sink(settings, max_per_name);
  for (Message& e : error_messages(result, texts)) sink.add_error(std::move(e));
  text_warnings(texts, sink);
  // The field warnings of a source that is not text would only repeat, field
  // by field, that it is not text.
  for (SourceId source : {SourceId::Line, SourceId::Train}) sink.mute(source, is_binary(texts.text(source)));
  field_warnings(outcome, sink);
  for (SourceId source : {SourceId::Line, SourceId::Train}) sink.mute(source, false);
  lint_warnings(records_read(result, texts), result, sink);
  CompileReport report;
  report.errors = sink.count(Severity::Error);
  report.warnings = sink.count(Severity::Warning);
  report.held = sink.held();
  report.messages = sink.take_sorted();
  return report;
}

PairOnDisk read_pair(const std::filesystem::path& dir_or_file, const std::string& route, const std::string& train) {
  const SourceSelection chosen = select_sources(dir_or_file, route, train);
  PairOnDisk p;
  p.dir = chosen.dir;
  p.names = chosen.names;
  const std::filesystem::path line = line_source_file(p.dir, p.names);
  const std::filesystem::path train_file = train_source_file(p.dir, p.names);
  p.texts.line_file = line.string();
  p.texts.train_file = train_file.string();
  p.texts.line = read_if_present(line);
  p.texts.train = read_if_present(train_file);
  return p;
}

}  // namespace scenario::tool
