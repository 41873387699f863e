// The format command: read a pair, align each source chosen, write it back only when its compiled files stay the same.
#include "format/format_command.h"

#include <vector>

#include "analysis/analysis.h"
#include "common/binary_files.h"
#include "common/diagnostics.h"
#include "common/shown_text.h"
#include "platform/atomic_file.h"
#include "sources/format.h"

namespace scenario::tool {
namespace {

// The code of a refusal's message in JSON and SARIF.
constexpr const char* kRefusalCode = "format";

// The sources to format: the one file named, else both, line source first so
// that the train source is checked against the line source as it will be.
std::vector<SourceId> chosen_sources(const FormatOptions& options, const PairOnDisk& pair) {
  // With the error_code overload, a folder, a missing path or a failed status query all give
  // false, so anything but a readable regular file formats both sources, line first; for example
  // "." gives {Line, Train}.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.path, ec)) return {SourceId::Line, SourceId::Train};
  const std::filesystem::path name = options.path.filename();
  // Only the file names are compared, not their folders: a file named like the pair's line source
  // picks Line, and every other regular file picks Train.
  if (name == std::filesystem::path(pair.texts.line_file).filename()) return {SourceId::Line};
  return {SourceId::Train};
}

// The message carries kRefusalCode as its name, so JSON and SARIF output show the code "format",
// and `why` is passed through shown_utf8 before it joins the text.
Message refusal(SourceId source, const std::string& why) {
  Message m;
  m.name = kRefusalCode;
  m.source = source;
  m.text = "not formatted: " + shown_utf8(why);
  return m;
}

}  // namespace

// Route and train are left empty when not given, and `color` is not read here; the command's run
// lambda copies it from the console.
FormatOptions format_options_of(const ParsedArgs& args, std::string& error) {
  FormatOptions o;
  o.route = args.value("route").value_or("");
  o.train = args.value("train").value_or("");
  o.check = args.has("check");
  o.format = args.format;
  o.path = args.optional_positional("DIR or FILE", error);
  return o;
}

int run_format(const FormatOptions& options, std::ostream& out, std::ostream& err) {
  // The path, route and train pick the pair; the line source's file name from here is what
  // chosen_sources compares against.
  PairOnDisk pair = read_pair(options.path, options.route, options.train);
  // Aligning is checked by compiling the pair: both sources must be there.
  for (SourceId id : {SourceId::Line, SourceId::Train}) {
    // The bytes read are discarded. A source absent from the pair is read directly so that it
    // fails as a file that cannot be read, with exit 2 and nothing formatted, before any source is
    // touched.
    if (!pair.texts.has(id)) read_binary_file(pair.texts.file(id));
  }
  std::vector<Message> refusals;
  bool would_change = false;
  // Line before train: the train source is formatted against pair.texts, which holds the line text
  // as rewritten below.
  for (SourceId id : chosen_sources(options, pair)) {
    const std::string file = pair.texts.file(id);
    // format_source gets both texts, not only this one, because the alignment is checked by
    // compiling the whole pair.
    const FormatOutcome formatted = format_source(pair.names, pair.texts, id);
    // A refusal leaves this file as it is and moves on to the next source; all refusals are
    // written together after the loop.
    if (!formatted.refused.empty()) {
      refusals.push_back(refusal(id, formatted.refused));
      continue;
    }
    // An unchanged result is reported and not written, so an aligned file is never rewritten.
    if (formatted.text == pair.texts.text(id)) {
      out << shown_utf8(file) << ": already formatted\n";
      continue;
    }
    // With --check the change is only counted, and it makes the exit status kExitProblems.
    if (options.check) {
      would_change = true;
      out << shown_utf8(file) << ": would be formatted\n";
      continue;
    }
    // The file is replaced whole, and the in-memory text follows it, so the train source is then
    // checked against the line source as it now stands on disk.
    write_file_atomically(file, formatted.text);
    (id == SourceId::Line ? pair.texts.line : pair.texts.train) = formatted.text;
    out << shown_utf8(file) << ": formatted\n";
  }
  // The per-file lines are already on `out`; refusals follow in the chosen diagnostics format.
  write_messages(refusals, pair.texts, options.format, RenderOptions{.color = options.color}, out, err);
  // A run is clean only with no refusal and, under --check, no file left to change.
  return refusals.empty() && !would_change ? kExitClean : kExitProblems;
}

std::vector<CommandDef> format_commands() {
  return {{
      .word = "format",
      .listed = 90,
      .summary = "align the numbers of the two sources in columns, changing no compiled byte",
      .about = "usage: scenario_tool format [options] [DIR | FILE]\n"
               "\n"
               "Aligns the numeric fields of the line and train sources in DIR (default: the\n"
               "current folder), or of the one source FILE, in columns: runs of records of one\n"
               "keyword get each number right-aligned. Every other byte stays as it is (Latin-1\n"
               "text, comments, line ends). The pair is compiled before and after, and a source is\n"
               "replaced only when it has no error and all three files stay the same, byte for byte.\n",
      .options = with_report_options({
          {"route", 0, "NAME", "the route, when DIR holds more than one line source"},
          {"train", 0, "CODE", "the train, when DIR holds more than one train source"},
          {"check", 0, "", "write nothing; exit 1 when a source would be formatted"},
      }),
      .exit_status = "\nExit status: 0 every source formatted or already formatted; 1 a source refused\n"
                     "(errors, or the files would change) or, with --check, one that would be formatted;\n"
                     "2 an unusable command line, or a source that cannot be found, read or written.\n",
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        // A usage error returns before any file is read.
        FormatOptions options = format_options_of(args, error);
        if (!error.empty()) return kExitUsage;
        options.color = console.color;
        return run_format(options, console.out, console.err);
      },
  }};
}

}  // namespace scenario::tool
