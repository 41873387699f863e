// What an editor receives from the language server in the corners: the protocol version on every message, an error's exact range at a line's end, a numeric name in formatting.
#include "lsp/server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lsp/text_positions.h"
#include "lsp/protocol.h"
#include "tool_test_support.h"

namespace scenario::tool::lsp {
namespace {

using namespace scenario::tool::testing;
using Json = nlohmann::json;

// A server fed one message at a time; every message it sends is kept.
class Editor {
 public:
  std::vector<Json> send(const Json& message) {
    std::vector<Json> out;
    for (const std::string& body : server_.handle({Frame{message.dump(), ""}})) out.push_back(Json::parse(body));
    all_.insert(all_.end(), out.begin(), out.end());
    return out;
  }
  Json request(const std::string& method, const Json& params) {
    const int id = ++last_id_;
    for (const Json& m : send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}})) {
      if (m.contains("id") && m["id"] == id) return m;
    }
    ADD_FAILURE() << "no answer to " << method;
    return {};
  }
  std::vector<Json> notify(const std::string& method, const Json& params) {
    return send(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  std::vector<Json> open(const std::string& uri, const std::string& utf8) {
    return notify("textDocument/didOpen",
                  {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", utf8}}}});
  }
  const std::vector<Json>& everything_sent() const { return all_; }

 private:
  Server server_;
  int last_id_ = 0;
  std::vector<Json> all_;
};

// The diagnostics last published for one URI; null when none were.
Json published(const std::vector<Json>& out, const std::string& uri) {
  Json found;
  for (const Json& m : out) {
    if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri) {
      found = m["params"]["diagnostics"];
    }
  }
  return found;
}

// The small good pair of the fixtures, opened in an initialized server.
class ServerMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    copy_dir(fixture("ok"), dir.path());
    train_path = dir.path() / "Prova_T1-.txt";
    train_uri = uri_of_path(train_path);
    editor.request("initialize", {{"capabilities", Json::object()}});
    editor.notify("initialized", Json::object());
  }
  std::string train_text() const { return latin1_to_utf8(slurp(train_path)); }

  TempDir dir;
  fs::path train_path;
  std::string train_uri;
  Editor editor;
};

// Responses, errors and notifications alike name the protocol's version:
// an editor drops a message that names another.
TEST_F(ServerMessages, EveryMessageSentNamesJsonRpcTwo) {
  const auto opened = editor.open(train_uri, replaced(train_text(), "stazione,    9000", "stazzione,    9000"));
  ASSERT_FALSE(published(opened, train_uri).empty()) << "the misspelt keyword is published";
  editor.request("textDocument/hover", {{"textDocument", {{"uri", train_uri}}}, {"position", {{"line", 8}, {"character", 2}}}});
  editor.request("no/suchMethod", Json::object());
  bool saw_notification = false, saw_error = false;
  for (const Json& m : editor.everything_sent()) {
    EXPECT_EQ(m.value("jsonrpc", ""), "2.0") << m.dump().substr(0, 200);
    saw_notification |= m.contains("method");
    saw_error |= m.contains("error");
  }
  EXPECT_TRUE(saw_notification);
  EXPECT_TRUE(saw_error);
}

// A speed row cut after its position reads the next line's keyword as its
// speed. The error stands where the missing field belongs: an empty range at
// the line's end, so the editor marks no character of the next line.
TEST_F(ServerMessages, ShortRecordIsAnEmptyRangeAtItsLinesEnd) {
  const std::string text = replaced(train_text(), "velocita,   8000,    60", "velocita, 0");
  const Json diagnostics = published(editor.open(train_uri, text), train_uri);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  const Json& d = diagnostics[0];
  EXPECT_EQ(d["severity"], 1);
  EXPECT_EQ(d["message"].get<std::string>().rfind("this speed limit record is short: its line ends after ", 0), 0u)
      << d["message"];
  const Json place = {{"line", 9}, {"character", 11}};  // just after "velocita, 0" on the tenth line
  EXPECT_EQ(d["range"]["start"], place) << d.dump();
  EXPECT_EQ(d["range"]["end"], place) << d.dump();
}

// A station named by digits alone is aligned like a number, to the width of
// the numbers in its column; the other stations' names do not widen it.
TEST_F(ServerMessages, FormattingAlignsANumericNameToTheNumbersOnly) {
  editor.open(train_uri, replaced(train_text(), "8,15, 0, SECONDA", "8,15, 0, 12"));
  const Json r = editor.request("textDocument/formatting",
                                {{"textDocument", {{"uri", train_uri}}}, {"options", Json::object()}});
  ASSERT_EQ(r["result"].size(), 1u) << r.dump().substr(0, 300);
  const std::vector<std::string> lines = lines_of(r["result"][0]["newText"].get<std::string>());
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[11], "stazione,     0, 12, 500, 1, 0, 0, 4, 1, 0, 2, 1, 1,  1, 8,  7, 0, PRIMA\r");
  EXPECT_EQ(lines[12], "stazione,  9000, 12, 300, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 8, 15, 0, 12\r");
  EXPECT_EQ(lines[13], "stazione, 19900,  2, 600, 1, 1, 0, 1, 1, 0, 2, 1, 1,  0, 8, 30, 0, ULTIMA\r");
}

}  // namespace
}  // namespace scenario::tool::lsp
