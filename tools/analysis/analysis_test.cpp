// analyse() through a line stage cache: the same result, files and messages as without one, over a session of edits.
#include "analysis/analysis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "compiler/compile_result_test_support.h"
#include "content/text_writer.h"
#include "content/writers.h"

namespace scenario::tool {
namespace {

const ScenarioNames kNames{"Castrovelde_Ardis", "R31708"};

SourceTexts texts_of(std::optional<std::string> line, std::optional<std::string> train) {
  SourceTexts t;
  t.line_file = "Castrovelde_Ardis_linea.txt";
  t.train_file = "Castrovelde_Ardis_R31708-.txt";
  t.line = std::move(line);
  t.train = std::move(train);
  return t;
}

// A record typed in just before the closing header.
std::string with_record(std::string text, const std::string& record) {
  text.insert(text.rfind("[fine]"), record);
  return text;
}

// Everything a caller of analyse() reads, as one text: the report rendered,
// its counts, the files or why there are none.
std::string shown(const Analysis& a) {
  std::string out = render_json(a.report.messages, a.texts, RenderOptions{.verbose = true}, a.report.held);
  out += "\nerrors " + std::to_string(a.report.errors) + " warnings " + std::to_string(a.report.warnings);
  out += "\nno files " + std::to_string(static_cast<int>(a.no_files)) + " clean " + std::to_string(a.clean());
  if (a.files) out += "\nlinea " + a.files->linea.value_or("(none)") + "\nsim " + a.files->sim + "\ndat " + a.files->dat;
  return out;
}

// An author's session on the built-in pair: edits to the train source, with
// warnings and errors, then one to the line source, then more train edits.
TEST(AnalysisLineStageCache, ASessionOfEditsShowsWhatFreshAnalysesShow) {
  const std::string line = render_lines(righe_linea());
  const std::string train = render_lines(righe_treno());
  const std::string changed_line = with_record(line, "pendenza, 500, 3\r\n");
  const std::vector<SourceTexts> session = {
      texts_of(line, train),
      texts_of(line, with_record(train, "stazone, 0\r\n")),  // a misspelled keyword
      texts_of(line, train + "velocita, 0"),                 // a record cut by the end
      texts_of(line, std::nullopt),                          // the train source deleted
      texts_of(changed_line, train),                         // the line source changed
      // A runtime failure in the train pass.
      texts_of(changed_line, with_record(train, "orologio, 8 99999 30\r\n")),
  };
  LineStageCache cache;
  AnalysisOptions cached;
  cached.line_stage = &cache;
  for (std::size_t i = 0; i < session.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Analysis got = analyse(kNames, session[i], cached);
    const Analysis want = analyse(kNames, session[i], AnalysisOptions{});
    test_support::expect_same_result(got.result, want.result);
    EXPECT_EQ(shown(got), shown(want));
  }
  // The line pass ran for the first step and for the changed line source.
  EXPECT_EQ(cache.reuses, session.size() - 2);
}

}  // namespace
}  // namespace scenario::tool
