// Aligning the numbers of a source in columns, and the two compiles that show the files stay the same.
#include "sources/format.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/analysis.h"
#include "common/text_match.h"
#include "model/binary_writers.h"

namespace scenario::tool {
namespace {

constexpr const char* kNoSource = "there is no such source to format";
constexpr const char* kNoFiles = "the sources do not compile to files yet, so formatting cannot show that it changes none";
constexpr const char* kHasErrors =
    "the sources have errors, so the compiler may not have read all of the text; formatting waits until they have none";
constexpr const char* kChangesFiles = "aligning the fields would change the compiled files, so the text is left as it is";

// Trims blanks and drops one leading sign, then needs at least one digit and nothing but digits:
// "+10" and "-5" count, while "-", "" and "12a" do not. The sign stays in the trimmed text, so it
// adds to the column width.
bool is_number(std::string_view t) {
  t = trim_blanks(t);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits at every comma and keeps the blanks inside each field. A line with no comma gives one
// field, and "a," gives two, the second empty.
std::vector<std::string> split_fields(std::string_view line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t comma; (comma = line.find(',', from)) != std::string_view::npos; from = comma + 1) {
    out.emplace_back(line.substr(from, comma - from));
  }
  out.emplace_back(line.substr(from));
  return out;
}

// One line of a text: what it holds and the line end after it (CR LF, LF, CR or none).
struct Line {
  std::string body;
  std::string end;
};

// Each body runs to the first CR or LF. Its end takes one CR, then one LF only when that LF
// directly follows the CR or there was no CR. So "a\r\nb\rc" gives ends "\r\n", "\r" and "". Empty
// text gives no lines.
std::vector<Line> lines_of(std::string_view text) {
  std::vector<Line> lines;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t e = i;
    while (e < text.size() && text[e] != '\n' && text[e] != '\r') ++e;
    std::size_t n = e;
    if (n < text.size() && text[n] == '\r') ++n;
    if (n < text.size() && text[n] == '\n' && (n == e || text[e] == '\r')) ++n;
    lines.push_back({std::string(text.substr(i, e - i)), std::string(text.substr(e, n - e))});
    i = n;
  }
  return lines;
}

}  // namespace

// Example: "velocita,24600,40" and "velocita,0,80" form one run. Column 1 is 5 wide, so "0" gets
// 1+5-1 = 5 blanks before it and "24600" gets one.
std::string aligned(std::string_view text) {
  const std::vector<Line> lines = lines_of(text);
  std::string out;
  for (std::size_t i = 0; i < lines.size();) {
    const std::vector<std::string> first = split_fields(lines[i].body);
    std::size_t j = i + 1;
    // Lines join the run only with the same field count, more than one field, and the same first
    // field once blanks are trimmed and ASCII case is ignored ("V" matches "v").
    const auto same_run = [&](const std::vector<std::string>& f) {
      return f.size() == first.size() && f.size() > 1 && lower_ascii(trim_blanks(f[0])) == lower_ascii(trim_blanks(first[0]));
    };
    while (j < lines.size() && same_run(split_fields(lines[j].body))) ++j;
    // A line of one field, or a comment, stands alone.
    if (first.size() < 2 || trim_blanks(first[0]).empty() || trim_blanks(first[0]).front() == '-') j = i + 1;
    std::vector<std::vector<std::string>> run;
    for (std::size_t k = i; k < j; ++k) run.push_back(split_fields(lines[k].body));
    // Sized from the first line; every line in the run has that many fields. Column 0, the
    // keyword, is never measured or padded.
    std::vector<std::size_t> width(first.size(), 0);
    for (const auto& f : run) {
      for (std::size_t c = 1; c < f.size(); ++c) {
        if (is_number(f[c])) width[c] = std::max(width[c], trim_blanks(f[c]).size());
      }
    }
    for (std::size_t k = 0; k < run.size(); ++k) {
      std::string line = run[k][0];
      for (std::size_t c = 1; c < run[k].size(); ++c) {
        line += ',';
        if (first.size() > 1 && is_number(run[k][c])) {
          const std::string_view v = trim_blanks(run[k][c]);
          line += std::string(1 + width[c] - v.size(), ' ') + std::string(v);
        } else {
          line += run[k][c];
        }
      }
      // Each line keeps its own end, so mixed CR LF, LF and CR texts come out with the same ends.
      out += line + lines[i + k].end;
    }
    i = j;
  }
  return out;
}

// Steps run in order: refuse a missing source, compile once to get the files and the error count,
// align, then compile again only when the text changed.
FormatOutcome format_source(const ScenarioNames& names, const SourceTexts& texts, SourceId which) {
  FormatOutcome outcome;
  if (!texts.has(which)) return {"", kNoSource};
  outcome.text = std::string(texts.text(which));
  // Both compiles leave the line file's bytes out: the first one's are
  // serialised once and the aligned text's plan is compared with them in place.
  const Analysis before = analyse(names, texts, AnalysisOptions{.plan = PlanBytes::Skipped});
  if (!before.files) {
    outcome.refused = kNoFiles;
    return outcome;
  }
  if (before.report.errors > 0) {
    outcome.refused = kHasErrors;
    return outcome;
  }
  const std::string after = aligned(outcome.text);
  // An already aligned text returns here, unrefused, with no second compile.
  if (after == outcome.text) return outcome;
  SourceTexts changed = texts;
  (which == SourceId::Line ? changed.line : changed.train) = after;
  const Analysis again = analyse(names, std::move(changed), AnalysisOptions{.plan = PlanBytes::Skipped, .report = false});
  const CompileResult& compiled = before.result;
  // The plan bytes are serialised only when the first compile built the line plan; otherwise there
  // are none to compare.
  const std::optional<std::string> linea =
      compiled.CompileLine != 0 ? std::optional(serialise_linea(compiled.scenario.LineCells)) : std::nullopt;
  // Missing files after the change, a plan mismatch, or any sim or dat byte that differs all
  // refuse, and the outcome still holds the original text.
  if (!again.files || !plan_matches(again.result, linea) || again.files->sim != before.files->sim ||
      again.files->dat != before.files->dat) {
    outcome.refused = kChangesFiles;
    return outcome;
  }
  outcome.text = after;
  return outcome;
}

}  // namespace scenario::tool
