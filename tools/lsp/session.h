// The server's sources: the open documents, the pairs they belong to, documents without a pair, and each pair's last compile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "lsp/text_positions.h"

namespace scenario::tool::lsp {

struct Document {
  std::string uri;
  std::filesystem::path path;
  EditorText text;
  std::int64_t version = 0;
};

// One source of a pair as the server sees it: the editor's text when the
// file is open, else the bytes on disk (absent when there is no such file).
struct PairFile {
  std::filesystem::path path;
  std::string uri;
  std::optional<EditorText> text;
  bool open = false;
  // What the text checks found in the bytes on disk when they are UTF-8 that
  // the editor decoded (its Latin-1 text then no longer shows them), at
  // offsets of the editor's text. Read when the file is opened or saved.
  std::vector<Message> disk_messages;
};

// A line source and its train source, compiled together. The session holds
// each pair at one address for as long as one of its sources is open, so
// what one compile of the pair hands to the next can be kept here.
struct Pair {
  std::filesystem::path dir;
  ScenarioNames names;
  PairFile line;
  PairFile train;
  // The last compile of the current texts. Its files are the scenario and
  // train files compile would write, none when it would write nothing; the
  // line file's bytes are left out (linea stays empty).
  Analysis analysis;
  // The state after the line source's pass, kept so that a keystroke in the
  // train source alone does not compile the line source again.
  LineStageCache line_stage;
  bool dirty = true;

  PairFile& file(SourceId id) { return id == SourceId::Train ? train : line; }
  const PairFile& file(SourceId id) const { return id == SourceId::Train ? train : line; }
  const Account* account() const { return analysis.result.account ? &*analysis.result.account : nullptr; }
  // Which of the two sources a URI names.
  SourceId source_of(const std::string& uri) const { return line.uri == uri ? SourceId::Line : SourceId::Train; }
};

// How the server compiles a pair: as check does, with the messages of one
// name cut as on the command line, and without the plan's file (by far the
// largest of the three and read by no diagnostic).
AnalysisOptions server_analysis_options();

// The documents the editor holds open and the pairs they belong to. A change
// marks its pair dirty; the pair is compiled when it is next asked for.
class Session {
 public:
  void open(const std::string& uri, std::string utf8, std::int64_t version);
  // Takes an open document's new text (none: the text stays, the pair is
  // compiled again all the same); false when the document is not open.
  bool change(const std::string& uri, std::optional<std::string> utf8);
  void close(const std::string& uri);
  // The partner of a saved file may have been written too: it is read again.
  void saved(const std::string& uri);

  const Document* document(const std::string& uri) const;
  // The pair of an open document, compiled from the current texts; null when it has none.
  const Pair* pair_of(const std::string& uri);
  // The keys (pair keys and URIs of documents without a pair) whose
  // diagnostics changed since the last call, sorted, each once.
  std::vector<std::string> take_changed();
  // The pair under a key that take_changed gave, compiled; null when the key names none.
  const Pair* pair_at(const std::string& key);
  // Why an open document has no pair; null when it has one.
  const std::string* lone_fault(const std::string& uri) const;

 private:
  void attach(const std::string& uri);
  void read_disk_checks(const std::string& uri);

  std::map<std::string, Document> documents_;           // by URI
  std::map<std::string, std::string> pair_key_;         // document URI -> pair key
  std::map<std::string, std::unique_ptr<Pair>> pairs_;  // by the line source's path
  std::map<std::string, std::string> lone_fault_;       // document URI -> why it has no pair
  std::vector<std::string> changed_;                    // pair keys and lone URIs whose diagnostics changed
};

}  // namespace scenario::tool::lsp
