// A record refused because its train cell is taken: the error names the record that holds the cell, in text, JSON, SARIF and the language server.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lsp/server.h"
#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;
using nlohmann::json;

constexpr const char* kLine = "Prova_linea.txt";
constexpr const char* kTrain = "Prova_T1-.txt";
// The tail that every expected error message in kCases ends with. Each message is built as a
// std::string with this appended, so a change to the compiler's wording of the tail changes every
// case at once.
constexpr const char* kFreeCell = "; it needs a cell that is empty or holds only a montagna marker";

// A place as the compiler prints it: a file name under the test's temporary directory, with a
// 1-based line and column. where() turns it into the text form and position() into the LSP form.
struct Place {
  const char* file = "";
  int line = 0;
  int column = 0;
};

// One case: an edit to the "ok" fixture, and what each front end must report after it. When holder
// is absent, the refused record holds the cell itself, so no note, no related location and no
// definition target are expected.
struct TakenCell {
  const char* name;
  const char* file;  // the source edited
  // The text in file that SetUp replaces by now. The fixture's lines end in "\r\n", so old and now
  // carry the same ends to match them.
  std::string old;
  std::string now;
  Place error;
  std::string message;  // after "error: "
  std::optional<Place> holder;
  std::string note;   // after "note: ", at the holder's first field
  std::string hover;  // the refused record's status as the editor shows it
};

// gtest calls this to print a parameter, so a failing case is shown by its name rather than as raw
// bytes.
void PrintTo(const TakenCell& c, std::ostream* os) { *os << c.name; }

const TakenCell kCases[] = {
    {"slow_order_on_a_signal", kTrain, "[fine]\r\n", "rallentamento,  4000,  60,  500,  0,  0,  0\r\n[fine]\r\n",
     {kTrain, 19, 17},
     std::string("the slow order at 4000 m: its start falls in cell 81 (4050 m), which already holds a signal "
                 "placed by the signal at line 17") + kFreeCell,
     Place{kTrain, 17, 13}, "cell 81 (4050 m) holds a signal placed by this signal",
     "refused: cell 81 (4050 m) already holds a signal placed by the signal record at Prova_T1-.txt:17"},
    {"signal_on_a_slow_order", kTrain, "[rallentamenti]\r\n",
     "[rallentamenti]\r\nrallentamento,  4000,  60,  500,  0,  0,  0\r\n", {kTrain, 18, 13},
     std::string("the signal at 4000 m (the signal's position, field 1) goes to cell 81 (4050 m), which already "
                 "holds a slow-order start placed by the slow order at line 16") + kFreeCell,
     Place{kTrain, 16, 17}, "cell 81 (4050 m) holds a slow-order start placed by this slow order",
     "refused: cell 81 (4050 m) already holds a slow-order start placed by the slow order record at "
     "Prova_T1-.txt:16"},
    {"signal_on_a_station_stop", kTrain, "segnale,    4000", "segnale,    9050", {kTrain, 17, 13},
     std::string("the signal at 9050 m (the signal's position, field 1) goes to cell 182 (9100 m), which already "
                 "holds a station stop placed by the station 'SECONDA' at line 13") + kFreeCell,
     Place{kTrain, 13, 14}, "cell 182 (9100 m) holds a station stop placed by this station",
     "refused: cell 182 (9100 m) already holds a station stop placed by the station record at Prova_T1-.txt:13"},
    // The holder stands in the other source.
    {"reduction_on_a_board", kTrain, "[segnali]\r\n", "[segnali]\r\nabbattimento,  600,  30\r\n", {kTrain, 17, 16},
     std::string("the speed reduction at 600 m (the reduction's position, field 1) goes to cell 12 (600 m), which "
                 "already holds a speed indicator board placed by the speed indicator board at line 21 of the line "
                 "source") + kFreeCell,
     Place{kLine, 21, 19}, "cell 12 (600 m) holds a speed indicator board placed by this speed indicator board",
     "refused: cell 12 (600 m) already holds a speed indicator board placed by the speed indicator board record at "
     "Prova_linea.txt:21"},
    {"sign_on_a_board", kLine, "cartello_indicatore,  1950", "cartello_indicatore,  550", {kLine, 23, 23},
     std::string("the indication sign at 550 m (the sign's position, field 1) goes to cell 12 (600 m), which already "
                 "holds a speed indicator board placed by the speed indicator board at line 21") + kFreeCell,
     Place{kLine, 21, 19}, "cell 12 (600 m) holds a speed indicator board placed by this speed indicator board",
     "refused: cell 12 (600 m) already holds a speed indicator board placed by the speed indicator board record at "
     "Prova_linea.txt:21"},
    // A negative length brings the end back among the slow order's own
    // approach cells: it holds the cell itself, so there is no other record.
    {"slow_order_end_on_its_own_approach", kTrain, "[rallentamenti]\r\n",
     "[rallentamenti]\r\nrallentamento,  3000,  60,  -1250,  0,  1,  0\r\n", {kTrain, 16, 17},
     std::string("the slow order at 3000 m: one of the four approach cells before its warning point falls in cell "
                 "36 (1800 m), which already holds a slow-order end placed by this same slow order") + kFreeCell,
     std::nullopt, "",
     "refused: cell 36 (1800 m) already holds a slow-order end placed by the slow order record at "
     "Prova_T1-.txt:16"},
};

class TakenCellTest : public ::testing::TestWithParam<TakenCell> {
 protected:
  // Every test copies the "ok" fixture into its own temporary directory and applies one edit
  // there, so no case sees another case's edit.
  void SetUp() override {
    const TakenCell& c = GetParam();
    copy_dir(fixture("ok"), tmp.path());
    const fs::path edited = tmp.path() / c.file;
    spit(edited, replaced(slurp(edited), c.old, c.now));
  }
  // Builds "path:line:column" with the absolute path under the temporary directory. The
  // expectation then matches wherever that directory is made.
  std::string where(const Place& p) const {
    return (tmp.path() / p.file).string() + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
  }

  TempDir tmp;
};

// The compile must fail with status 1. The error is the first line of standard error, and the note
// is expected as the fourth line; the two lines between are not checked here.
TEST_P(TakenCellTest, TheErrorNamesTheHolderAndANoteStandsAtIt) {
  const TakenCell& c = GetParam();
  const RunResult r = run_tool({"compile", tmp.path().string()});
  const std::vector<std::string> lines = lines_of(r.err);
  EXPECT_EQ(r.status, 1);
  ASSERT_GE(lines.size(), 4u) << r.err;
  EXPECT_EQ(lines[0], where(c.error) + ": error: " + c.message);
  if (c.holder) {
    EXPECT_EQ(lines[3], where(*c.holder) + ": note: " + c.note) << r.err;
  } else {
    // In the self-holding case, the fourth line must not be a note pointing back at the refused
    // record.
    EXPECT_EQ(lines[3].find(": note: "), std::string::npos) << "no note at the refused record itself\n" << r.err;
  }
}

TEST_P(TakenCellTest, JsonAndSarifCarryTheHolderAsARelatedLocation) {
  const TakenCell& c = GetParam();
  const RunResult j = run_tool({"compile", "--diagnostics=json", tmp.path().string()});
  const std::vector<std::string> lines = lines_of(j.out);
  ASSERT_GE(lines.size(), 1u) << j.out;
  const json error = json::parse(lines[0]);
  EXPECT_EQ(error["message"], c.message);
  const json sarif = json::parse(run_tool({"compile", "--diagnostics=sarif", tmp.path().string()}).out);
  const json& result = sarif["runs"][0]["results"][0];
  EXPECT_EQ(result["message"]["text"], c.message);
  // With no holder, the line after the error, if there is one, must not be a note, and the SARIF
  // result has no relatedLocations at all.
  if (!c.holder) {
    EXPECT_TRUE(lines.size() < 2 || json::parse(lines[1])["severity"] != "note") << j.out;
    EXPECT_FALSE(result.contains("relatedLocations")) << result;
    return;
  }
  ASSERT_GE(lines.size(), 2u) << j.out;
  const json note = json::parse(lines[1]);
  EXPECT_EQ(note["file"], (tmp.path() / c.holder->file).string());
  EXPECT_EQ(note["line"], c.holder->line);
  EXPECT_EQ(note["column"], c.holder->column);
  EXPECT_EQ(note["severity"], "note");
  EXPECT_EQ(note["code"], error["code"]);
  EXPECT_EQ(note["message"], c.note);

  ASSERT_TRUE(result.contains("relatedLocations")) << result;
  ASSERT_EQ(result["relatedLocations"].size(), 1u) << result;
  const json& related = result["relatedLocations"][0];
  EXPECT_EQ(related["message"]["text"], c.note);
  const json& physical = related["physicalLocation"];
  EXPECT_EQ(physical["artifactLocation"]["uri"], "file://" + (tmp.path() / c.holder->file).string());
  EXPECT_EQ(physical["region"]["startLine"], c.holder->line);
  EXPECT_EQ(physical["region"]["startColumn"], c.holder->column);
}

// The language server, fed whole messages: the refused record's hover and
// its go to definition.
class Editor {
 public:
  // Sends one request under a fresh id. One handle call may return several messages, such as
  // published diagnostics, so only the message whose id matches is kept. When none matches, an
  // empty json comes back.
  json request(const std::string& method, json params) {
    const json message{{"jsonrpc", "2.0"}, {"id", ++last_id_}, {"method", method}, {"params", std::move(params)}};
    json answer;
    for (const std::string& body : server_.handle({{message.dump(), ""}})) {
      const json m = json::parse(body);
      if (m.contains("id") && m["id"] == last_id_) answer = m;
    }
    return answer;
  }
  // A notification carries no id, so whatever handle returns for it is dropped.
  void notify(const std::string& method, json params) {
    server_.handle({{json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump(), ""}});
  }
  // The initialize request and the initialized notification come first, as the protocol requires,
  // before the document is opened. Each Editor owns its own Server, so every test starts from an
  // empty session.
  void open(const std::string& uri, const std::string& text) {
    request("initialize", {{"capabilities", json::object()}});
    notify("initialized", json::object());
    notify("textDocument/didOpen",
           {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", text}}}});
  }

 private:
  lsp::Server server_;
  int last_id_ = 0;
};

// LSP lines and characters count from zero, the compiler's from one. For example, position(19, 17)
// gives {"line": 18, "character": 16}.
json position(int line, int column) { return {{"line", line - 1}, {"character", column - 1}}; }

TEST_P(TakenCellTest, GoToDefinitionLandsOnTheHolderAndHoverNamesIt) {
  const TakenCell& c = GetParam();
  const std::string uri = lsp::uri_of_path(tmp.path() / c.error.file);
  Editor editor;
  editor.open(uri, slurp(tmp.path() / c.error.file));  // plain ASCII: Latin-1 and UTF-8 alike
  const json at_refused{{"textDocument", {{"uri", uri}}}, {"position", position(c.error.line, c.error.column)}};

  // Go to definition from the refused record lands on the holder's record at column 1, its
  // keyword, rather than at the note's column. In the self-holding case the result must be null.
  const json definition = editor.request("textDocument/definition", at_refused)["result"];
  if (c.holder) {
    ASSERT_TRUE(definition.is_object()) << definition;
    EXPECT_EQ(definition["uri"], lsp::uri_of_path(tmp.path() / c.holder->file));
    EXPECT_EQ(definition["range"]["start"], position(c.holder->line, 1)) << "the holder's keyword";
  } else {
    EXPECT_TRUE(definition.is_null()) << definition;
  }

  // The hover's markdown must hold the status as a line of its own, with "Status: " followed by
  // the case's hover text between newlines.
  const std::string hover = editor.request("textDocument/hover", at_refused)["result"]["contents"]["value"];
  EXPECT_NE(hover.find("\nStatus: " + c.hover + "\n"), std::string::npos) << hover;
}

// The case names become the test name suffixes, so a failure reads as, for example,
// CellCollisions/TakenCellTest.JsonAndSarifCarryTheHolderAsARelatedLocation/sign_on_a_board.
INSTANTIATE_TEST_SUITE_P(CellCollisions, TakenCellTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario::tool
