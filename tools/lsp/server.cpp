// The language server's protocol: initialize and shutdown, document sync, requests, and diagnostics of both sources.
#include "lsp/server.h"

#include <algorithm>
#include <system_error>

#include "common/binary_files.h"
#include "common/source_dir.h"
#include "compile/message_sink.h"
#include "compile/text_checks.h"
#include "compiler/compile.h"
#include "compiler/serialise.h"
#include "lsp/features.h"
#include "model/binary_writers.h"
#include "model/scenario_files.h"
#include "model/source_files.h"
#include "platform/failure.h"

namespace scenario::tool::lsp {
namespace {

// Reported as the source of every diagnostic the server makes and as the server's name in the
// initialize result.
constexpr const char* kServerName = "scenario_tool";
// LSP's TextDocumentSyncKind for full sync: each change carries the whole text, which is what
// change() relies on when it takes the last whole text.
constexpr int kSyncFull = 1;
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;
constexpr int kSeverityInformation = 3;
// Characters that Latin-1 cannot hold, reported per document before the rest are left unsaid.
constexpr std::size_t kMaxUnmappableShown = 20;
constexpr const char* kNotLatin1 = "not-latin1";

// A request that cannot be answered: the JSON-RPC error to send.
struct RequestError {
  int code;
  std::string message;
};

// An indent of -1 gives one compact line; error_handler_t::replace puts U+FFFD in place of bytes
// that are not valid UTF-8 instead of throwing, so a text with stray bytes can still be sent.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json response(const Json& id, Json result) { return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}; }

Json error_response(const Json& id, int code, const std::string& message) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notification_json(const std::string& method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

// Throws RequestError with kInvalidParams when j is not an object or lacks the key; dispatch turns
// that into an error response for a request and drops it for a notification.
const Json& member(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) throw RequestError{rpc::kInvalidParams, std::string("missing '") + key + "'"};
  return j.at(key);
}

std::string string_member(const Json& j, const char* key) {
  const Json& v = member(j, key);
  if (!v.is_string()) throw RequestError{rpc::kInvalidParams, std::string("'") + key + "' is not a string"};
  return v.get<std::string>();
}

// Accepts unsigned numbers and non-negative signed integers; negatives and floating-point numbers
// are refused, so the get below never turns a negative into a huge size.
std::size_t index_member(const Json& j, const char* key) {
  const Json& v = member(j, key);
  if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0)) {
    throw RequestError{rpc::kInvalidParams, std::string("'") + key + "' is not a whole number"};
  }
  return v.get<std::size_t>();
}

// Reads params.textDocument.uri, throwing RequestError if either level is missing or the uri is
// not a string.
std::string uri_in(const Json& params) { return string_member(member(params, "textDocument"), "uri"); }

Position position_in(const Json& params) {
  const Json& p = member(params, "position");
  return {index_member(p, "line"), index_member(p, "character")};
}

const char* encoding_name(PositionEncoding e) {
  switch (e) {
    case PositionEncoding::Utf8: return "utf-8";
    case PositionEncoding::Utf16: return "utf-16";
    case PositionEncoding::Utf32: return "utf-32";
  }
  // Reached only for a value outside the three enumerators; it falls back to the protocol's
  // default encoding.
  return "utf-16";
}

// Maps the compiler's severities to LSP's DiagnosticSeverity numbers, with Note shown as
// Information; the return after the switch covers values outside the enumerators.
int severity_code(Severity s) {
  switch (s) {
    case Severity::Error: return kSeverityError;
    case Severity::Warning: return kSeverityWarning;
    case Severity::Note: return kSeverityInformation;
  }
  return kSeverityError;
}

// Yields nullopt for a missing path, a directory, a path whose status cannot be read (the
// error_code keeps is_regular_file from throwing), or a read that throws Failure.
std::optional<std::string> read_if_present(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  try {
    return read_binary_file(file);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// A message's range in its file, with the file's text to map it.
Json message_range(const Pair& pair, const Message& m, PositionEncoding encoding) {
  const PairFile& f = pair.file(m.source);
  // A message with no offset, no source, or a file whose text was never loaded gets the empty
  // range at the start of the text, so it is still shown.
  if (!m.at || m.source == SourceId::None || !f.text) return range_json(EditorText{}, 0, 0, encoding);
  const auto [start, end] = field_range(pair, m.source, *m.at);
  return range_json(*f.text, start, end, encoding);
}

// Builds one LSP diagnostic; relatedInformation is added only when the message has notes.
Json diagnostic_json(const Pair& pair, const Message& m, PositionEncoding encoding) {
  Json d{{"range", message_range(pair, m, encoding)},
         {"severity", severity_code(m.severity)},
         {"code", m.name},
         {"source", kServerName},
         {"message", m.text}};
  if (!m.notes.empty()) {
    Json related = Json::array();
    for (const Message& n : m.notes) {
      // A note without a source of its own points into its message's file; when that is None too,
      // the line file's URI is used, so every related location has a URI.
      const SourceId where = n.source == SourceId::None ? m.source : n.source;
      const PairFile& f = pair.file(where == SourceId::None ? SourceId::Line : where);
      related.push_back({{"location", {{"uri", f.uri}, {"range", message_range(pair, n, encoding)}}},
                         {"message", n.text}});
    }
    d["relatedInformation"] = std::move(related);
  }
  return d;
}

// Makes one error per character the editor text could not map to Latin-1, each spanning that
// single Latin-1 offset; the loop stops at kMaxUnmappableShown, so a pasted block of such
// characters gives at most 20 entries.
Json unmappable_diagnostics(const EditorText& text, PositionEncoding encoding) {
  Json out = Json::array();
  const auto& places = text.unmappable();
  for (std::size_t i = 0; i < places.size() && i < kMaxUnmappableShown; ++i) {
    out.push_back({{"range", range_json(text, places[i], places[i] + 1, encoding)},
                   {"severity", kSeverityError},
                   {"code", kNotLatin1},
                   {"source", kServerName},
                   {"message", "this character has no place in the sources' 8-bit code page (Latin-1); "
                               "the compiler reads '?' here"}});
  }
  return out;
}

// The text checks of a file on disk that holds UTF-8 which the editor decoded:
// the editor's Latin-1 text has one byte per character, so the checks of the
// compile cannot see the sequences that the simulator would show as two or
// more characters. Their offsets are moved to the editor's text. A file whose
// bytes are neither the editor's text nor its Latin-1 bytes has changes not
// saved yet, and is not checked.
std::vector<Message> disk_checks(SourceId source, const std::filesystem::path& path, const EditorText& text) {
  const std::optional<std::string> bytes = read_if_present(path);
  // When the disk bytes equal the Latin-1 text, the compile already sees exactly these bytes, so
  // nothing is added.
  if (!bytes || *bytes == text.latin1() || *bytes != text.utf8()) return {};
  SourceTexts texts;
  // Both file names are set to the path, but only this source's text is filled, so the checks see
  // just this one file.
  texts.line_file = texts.train_file = path.string();
  (source == SourceId::Train ? texts.train : texts.line) = *bytes;
  const WarningSettings settings;
  MessageSink sink(settings, CompileOptions{}.max_diagnostics);
  text_warnings(texts, sink);
  std::vector<Message> out = sink.take_sorted();
  // Each byte offset becomes a character offset by counting the bytes before it that are not UTF-8
  // continuation bytes (10xxxxxx), after clamping to the file size: in C3 A9 78, the 78 at byte 2
  // has one lead byte before it, so it lands at offset 1.
  for (Message& m : out) {
    if (!m.at) continue;
    const std::size_t end = std::min(*m.at, bytes->size());
    m.at = static_cast<std::size_t>(std::count_if(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(end),
                                                  [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }
  return out;
}

}  // namespace

// Answers a batch in two passes. The first parses every body and collects the ids named by
// $/cancelRequest, so a cancel later in the batch still cancels an earlier request; the second
// answers each message in order. Diagnostics are published once, at the end, for whatever the
// batch changed.
std::vector<std::string> Server::handle(const std::vector<Frame>& frames) {
  std::vector<std::string> out;
  std::vector<Json> messages(frames.size());
  std::vector<Json> cancelled;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // A frame with a framing fault stays null here and is answered in the second pass.
    if (!frames[i].fault.empty()) continue;
    // With exceptions off, a body that is not JSON becomes a discarded value, which the second
    // pass reports as a parse error.
    messages[i] = Json::parse(frames[i].body, nullptr, false);
    const Json& m = messages[i];
    if (m.is_object() && m.value("method", Json()) == "$/cancelRequest" && m.contains("params") &&
        m["params"].is_object() && m["params"].contains("id")) {
      cancelled.push_back(m["params"]["id"]);
    }
  }
  // After an exit notification, nothing more in the batch is answered and no diagnostics are
  // published.
  for (std::size_t i = 0; i < frames.size() && !exited_; ++i) {
    if (!frames[i].fault.empty()) {
      out.push_back(dump(error_response(nullptr, rpc::kParseError, "unusable message framing: " + frames[i].fault)));
      continue;
    }
    const Json& m = messages[i];
    if (m.is_discarded()) {
      out.push_back(dump(error_response(nullptr, rpc::kParseError, "the message is not JSON")));
      continue;
    }
    // Only requests, with both an id and a method, are cancelled; the cancel notification itself
    // goes through dispatch, where notification() ignores its method.
    if (m.is_object() && m.contains("id") && m.contains("method") &&
        std::find(cancelled.begin(), cancelled.end(), m["id"]) != cancelled.end()) {
      out.push_back(dump(error_response(m["id"], rpc::kRequestCancelled, "cancelled")));
      continue;
    }
    dispatch(m, out);
  }
  if (!exited_) {
    // The keys are pair keys or document URIs queued by attach, close and saved; sorting and
    // unique send at most one notification per key per batch.
    std::vector<std::string> keys;
    keys.swap(to_publish_);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::string& key : keys) {
      if (auto p = pairs_.find(key); p != pairs_.end()) {
        publish(*p->second, out);
      } else if (auto d = documents_.find(key); d != documents_.end()) {
        Json diags = unmappable_diagnostics(d->second.text, encoding_);
        if (auto f = lone_fault_.find(key); f != lone_fault_.end()) {
          diags.push_back({{"range", range_json(d->second.text, 0, 0, encoding_)},
                           {"severity", kSeverityError},
                           {"source", kServerName},
                           {"message", f->second}});
        }
        out.push_back(dump(notification_json("textDocument/publishDiagnostics",
                                             {{"uri", key}, {"diagnostics", std::move(diags)}})));
      } else {
        // A document closed without a pair: clear what was shown.
        out.push_back(dump(notification_json("textDocument/publishDiagnostics",
                                             {{"uri", key}, {"diagnostics", Json::array()}})));
      }
    }
  }
  return out;
}

// Anything that is not an object, or whose id is neither a string, an integer nor null, is
// answered with a null id, since there is no usable id to echo.
void Server::dispatch(const Json& m, std::vector<std::string>& out) {
  if (!m.is_object()) {
    out.push_back(dump(error_response(nullptr, rpc::kInvalidRequest, "a message must be a JSON object")));
    return;
  }
  const bool has_id = m.contains("id");
  if (has_id && !m["id"].is_string() && !m["id"].is_number_integer() && !m["id"].is_null()) {
    out.push_back(dump(error_response(nullptr, rpc::kInvalidRequest, "an id must be a number or a string")));
    return;
  }
  const Json id = has_id ? m["id"] : Json();
  if (!m.contains("method")) {
    // A response to a request of the server's: it sends none, so there is nothing to match.
    if (has_id && (m.contains("result") || m.contains("error"))) return;
    // A message with neither a method nor a result or error is invalid; it is answered even
    // without an id, with a null id.
    out.push_back(dump(error_response(id, rpc::kInvalidRequest, "a message without 'method'")));
    return;
  }
  if (!m["method"].is_string()) {
    // A notification with a non-string method gets no reply, since notifications are never
    // answered.
    if (has_id) out.push_back(dump(error_response(id, rpc::kInvalidRequest, "'method' is not a string")));
    return;
  }
  const std::string method = m["method"].get<std::string>();
  const Json params = m.contains("params") ? m["params"] : Json::object();
  try {
    // Notifications never produce output: each catch below checks has_id, so a didChange with bad
    // params is dropped silently.
    if (!has_id) {
      notification(method, params);
      return;
    }
    // The order matters: a second initialize is refused, any other request before initialize gets
    // kServerNotInitialized, and once shutdown is received the other requests are refused.
    if (method == "initialize") {
      if (initialized_) throw RequestError{rpc::kInvalidRequest, "initialize was already received"};
    } else if (!initialized_) {
      throw RequestError{rpc::kServerNotInitialized, "the server is not initialized yet"};
    } else if (shutdown_) {
      throw RequestError{rpc::kInvalidRequest, "the server is shutting down"};
    }
    out.push_back(dump(response(id, request(method, params))));
  } catch (const RequestError& e) {
    if (has_id) out.push_back(dump(error_response(id, e.code, e.message)));
  } catch (const Json::exception& e) {
    if (has_id) out.push_back(dump(error_response(id, rpc::kInvalidParams, e.what())));
  } catch (const std::exception& e) {
    if (has_id) out.push_back(dump(error_response(id, rpc::kInternalError, e.what())));
  }
}

// The first offered name the server knows wins, so the client's order is its preference: an offer
// of ["utf-32", "utf-8"] picks utf-32. Entries that are not strings are skipped, and if none
// matches, encoding_ keeps the value it had.
Json Server::initialize(const Json& params) {
  initialized_ = true;
  const Json general = params.is_object() ? params.value("capabilities", Json::object()).value("general", Json::object())
                                          : Json::object();
  const Json offered = general.is_object() ? general.value("positionEncodings", Json::array()) : Json::array();
  bool chosen = false;
  if (offered.is_array()) {
    for (const Json& e : offered) {
      if (chosen || !e.is_string()) continue;
      for (PositionEncoding p : {PositionEncoding::Utf8, PositionEncoding::Utf16, PositionEncoding::Utf32}) {
        if (e.get<std::string>() == encoding_name(p)) {
          encoding_ = p;
          chosen = true;
        }
      }
    }
  }
  // These must match what request() and notification() handle: full sync, open/close and save
  // without text, completion triggered by '[', and quick-fix code actions only.
  Json capabilities{
      {"positionEncoding", encoding_name(encoding_)},
      {"textDocumentSync", {{"openClose", true}, {"change", kSyncFull}, {"save", {{"includeText", false}}}}},
      {"hoverProvider", true},
      {"completionProvider", {{"triggerCharacters", Json::array({"["})}}},
      {"documentSymbolProvider", true},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix"})}}},
      {"documentFormattingProvider", true},
  };
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", kServerName}, {"version", kToolVersion}}}};
}

Json Server::request(const std::string& method, const Json& params) {
  if (method == "initialize") return initialize(params);
  if (method == "shutdown") {
    shutdown_ = true;
    return nullptr;
  }
  // These methods need the document's pair; codeAction is handled first because code_actions
  // answers even for a document without one.
  const bool per_document = method == "textDocument/hover" || method == "textDocument/completion" ||
                            method == "textDocument/documentSymbol" || method == "textDocument/definition" ||
                            method == "textDocument/references" || method == "textDocument/formatting";
  if (method == "textDocument/codeAction") {
    Json actions = code_actions(params);
    const std::string uri = uri_in(params);
    if (Pair* pair = pair_of(uri)) {
      const SourceId source = pair->line.uri == uri ? SourceId::Line : SourceId::Train;
      for (Json& a : move_actions(*pair, source, params, encoding_)) actions.push_back(std::move(a));
    }
    return actions;
  }
  if (!per_document) throw RequestError{rpc::kMethodNotFound, "unknown method '" + method + "'"};
  const std::string uri = uri_in(params);
  const bool at_position = method != "textDocument/documentSymbol" && method != "textDocument/formatting";
  const Position position = at_position ? position_in(params) : Position{};
  Pair* pair = pair_of(uri);
  // A document without a pair gets an empty list for symbols and completion and null for the rest,
  // both empty answers in LSP.
  if (!pair) return method == "textDocument/documentSymbol" || method == "textDocument/completion" ? Json::array() : Json();
  const SourceId source = pair->line.uri == uri ? SourceId::Line : SourceId::Train;
  // This lookup cannot miss: a URI is in pair_key_ only while it is in documents_, since open
  // inserts the document before attach and close erases both.
  const EditorText& text = documents_.at(uri).text;
  if (method == "textDocument/documentSymbol") return document_symbols(*pair, source, encoding_);
  if (method == "textDocument/formatting") {
    Formatting f = format_source(*pair, source, encoding_);
    // A refusal from format_source becomes a kRequestFailed error carrying its reason, rather than
    // an empty list of edits.
    if (!f.refused.empty()) throw RequestError{rpc::kRequestFailed, f.refused};
    return f.edits;
  }
  // The editor's position, in the negotiated encoding, becomes a Latin-1 offset into the text,
  // which is what the feature functions take.
  const std::size_t offset = text.offset_of(position, encoding_);
  if (method == "textDocument/hover") return hover_at(*pair, source, offset, encoding_);
  if (method == "textDocument/completion") return completion_at(*pair, source, offset);
  if (method == "textDocument/references") {
    const Json context = params.value("context", Json::object());
    // includeDeclaration defaults to true, also when context is not an object.
    const bool declaration = !context.is_object() || context.value("includeDeclaration", true);
    return references_at(*pair, source, offset, declaration, encoding_);
  }
  return definition_at(*pair, source, offset, encoding_);
}

// exit is honoured in any state; every other notification is ignored before initialize and after
// shutdown, as are unknown methods.
void Server::notification(const std::string& method, const Json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") open(params);
  else if (method == "textDocument/didChange") change(params);
  else if (method == "textDocument/didClose") close(params);
  else if (method == "textDocument/didSave") saved(params);
}

// Reopening a URI replaces its document. attach must run before read_disk_checks, which finds the
// file through the pair_key_ entry that attach creates.
void Server::open(const Json& params) {
  const Json& doc = member(params, "textDocument");
  const std::string uri = string_member(doc, "uri");
  Document d;
  d.uri = uri;
  // A URI that names no file leaves the path empty, which attach reports as a lone fault.
  d.path = path_of_uri(uri).value_or(std::filesystem::path{});
  d.text = EditorText(string_member(doc, "text"));
  d.version = doc.value("version", 0);
  documents_[uri] = std::move(d);
  attach(uri);
  read_disk_checks(uri);
}

void Server::change(const Json& params) {
  const std::string uri = uri_in(params);
  auto it = documents_.find(uri);
  if (it == documents_.end()) throw RequestError{rpc::kInvalidParams, "a change to a document that is not open"};
  const Json& changes = member(params, "contentChanges");
  if (!changes.is_array()) throw RequestError{rpc::kInvalidParams, "'contentChanges' is not an array"};
  // Full sync: the last whole text is the document.
  for (const Json& c : changes) {
    // Entries with a range are incremental changes and are skipped; the last whole text wins. Even
    // when there is none, attach still runs and the pair is compiled again.
    if (c.is_object() && !c.contains("range")) it->second.text = EditorText(string_member(c, "text"));
  }
  attach(uri);
}

void Server::close(const Json& params) {
  const std::string uri = uri_in(params);
  documents_.erase(uri);
  lone_fault_.erase(uri);
  auto key = pair_key_.find(uri);
  // For a document outside any pair, the URI is queued; with the document erased, handle publishes
  // an empty list for it.
  if (key == pair_key_.end()) {
    to_publish_.push_back(uri);
    return;
  }
  Pair& pair = *pairs_.at(key->second);
  // The key is copied before the erase, which invalidates the iterator that holds it.
  const std::string pair_key = key->second;
  pair_key_.erase(key);
  PairFile& f = pair.line.uri == uri ? pair.line : pair.train;
  f.open = false;
  if (!pair.line.open && !pair.train.open) {
    // Neither source is open: clear both files' diagnostics and forget the pair.
    for (const PairFile* p : {&pair.line, &pair.train}) to_publish_.push_back(p->uri);
    pairs_.erase(pair_key);
    return;
  }
  // The other source is still open, so the closed file falls back to its contents on disk, read as
  // Latin-1 and held as UTF-8; its disk checks are dropped because publish shows them only for
  // open files.
  f.text.reset();
  f.disk_messages.clear();
  if (auto bytes = read_if_present(f.path)) f.text = EditorText(latin1_to_utf8(*bytes));
  pair.dirty = true;
  to_publish_.push_back(pair_key);
}

// Runs the disk checks for one open source; a URI in no pair has none.
void Server::read_disk_checks(const std::string& uri) {
  auto key = pair_key_.find(uri);
  if (key == pair_key_.end()) return;
  Pair& pair = *pairs_.at(key->second);
  const SourceId source = pair.train.uri == uri ? SourceId::Train : SourceId::Line;
  PairFile& f = pair.file(source);
  f.disk_messages = disk_checks(source, f.path, documents_.at(uri).text);
}

// The saved file's disk checks are redone, then each closed source of its pair is reloaded from
// disk and the pair is compiled again.
void Server::saved(const Json& params) {
  // The partner of an open file may have been written too: read it again.
  const std::string uri = uri_in(params);
  read_disk_checks(uri);
  if (auto key = pair_key_.find(uri); key != pair_key_.end()) {
    Pair& pair = *pairs_.at(key->second);
    for (PairFile* f : {&pair.line, &pair.train}) {
      if (f->open) continue;
      f->text.reset();
      if (auto bytes = read_if_present(f->path)) f->text = EditorText(latin1_to_utf8(*bytes));
    }
    pair.dirty = true;
    to_publish_.push_back(key->second);
  }
}

// A URI already in a pair only takes the new text. Otherwise select_sources finds the pair from
// the path; a failure is kept in lone_fault_ and published for that URI alone.
void Server::attach(const std::string& uri) {
  const Document& d = documents_.at(uri);
  if (auto key = pair_key_.find(uri); key != pair_key_.end()) {
    Pair& pair = *pairs_.at(key->second);
    (pair.line.uri == uri ? pair.line : pair.train).text = d.text;
    pair.dirty = true;
    to_publish_.push_back(key->second);
    return;
  }
  SourceSelection chosen;
  try {
    if (d.path.empty()) throw Failure("'" + uri + "' is not a file: only file URIs name sources");
    chosen = select_sources(d.path, "", "");
  } catch (const Failure& f) {
    lone_fault_[uri] = f.what();
    to_publish_.push_back(uri);
    return;
  }
  lone_fault_.erase(uri);
  // The line source's path names the pair, so opening either of its two files finds the same slot.
  const std::string key = line_source_file(chosen.dir, chosen.names).string();
  auto& slot = pairs_[key];
  // A new pair starts with both files read from disk and URIs built from their paths; the opened
  // file then overrides its own entry below.
  if (!slot) {
    slot = std::make_unique<Pair>();
    slot->dir = chosen.dir;
    slot->names = chosen.names;
    slot->line.path = line_source_file(chosen.dir, chosen.names);
    slot->train.path = train_source_file(chosen.dir, chosen.names);
    for (PairFile* f : {&slot->line, &slot->train}) {
      f->uri = uri_of_path(f->path);
      if (auto bytes = read_if_present(f->path)) f->text = EditorText(latin1_to_utf8(*bytes));
    }
  }
  Pair& pair = *slot;
  // The opened file is the train source when its file name matches the train path's; any other
  // name is taken as the line source.
  PairFile& f = d.path.filename() == pair.train.path.filename() ? pair.train : pair.line;
  f.uri = uri;
  f.open = true;
  f.text = d.text;
  pair.dirty = true;
  pair_key_[uri] = key;
  to_publish_.push_back(key);
}

// Compiles on demand, so a request always sees results that match the latest text.
Pair* Server::pair_of(const std::string& uri) {
  auto key = pair_key_.find(uri);
  if (key == pair_key_.end()) return nullptr;
  return &compiled(*pairs_.at(key->second));
}

// Compiles again only when dirty; the session is reset so nothing from the last compile carries
// over, and check_only is set. A source with no text leaves its string empty.
Pair& Server::compiled(Pair& pair) {
  if (!pair.dirty) return pair;
  CompileSession& s = pair.session;
  s = CompileSession{};
  s.options.check_only = true;
  s.options.source_dir = pair.dir;
  s.names = pair.names;
  s.texts.line_file = pair.line.path.string();
  s.texts.train_file = pair.train.path.string();
  // The compiler reads Latin-1, so the editor text's Latin-1 form is passed.
  if (pair.line.text) s.texts.line = pair.line.text->latin1();
  if (pair.train.text) s.texts.train = pair.train.text->latin1();
  // The plan's file is by far the largest of the three and no diagnostic
  // reads it; serialising it took half of each change's time on a long
  // route. Formatting compares the plan with it where it needs to.
  pair.files = compile_in_memory(s, PlanBytes::Skipped);
  pair.report = compile_messages(s.state, s.texts, s.options.warnings, s.options.max_diagnostics);
  pair.dirty = false;
  return pair;
}

// Sends one notification for each source that is open or has text, even when its list is empty,
// which clears what the editor showed before.
void Server::publish(Pair& pair, std::vector<std::string>& out) {
  compiled(pair);
  for (SourceId source : {SourceId::Line, SourceId::Train}) {
    const PairFile& f = pair.file(source);
    if (!f.open && !f.text) continue;
    Json diags = Json::array();
    for (const Message& m : pair.report.messages) {
      // A message about the run as a whole, or about a source that is not there, goes to an open file.
      const SourceId where =
          m.source == SourceId::None || !pair.file(m.source).text ? (pair.line.open ? SourceId::Line : SourceId::Train)
                                                                  : m.source;
      if (where == source) diags.push_back(diagnostic_json(pair, m, encoding_));
    }
    // Disk checks and unmappable characters are reported only for files open in the editor.
    if (f.open && f.text) {
      for (const Message& m : f.disk_messages) diags.push_back(diagnostic_json(pair, m, encoding_));
      for (Json& d : unmappable_diagnostics(*f.text, encoding_)) diags.push_back(std::move(d));
    }
    out.push_back(dump(notification_json("textDocument/publishDiagnostics",
                                         {{"uri", f.uri}, {"diagnostics", std::move(diags)}})));
  }
}

}  // namespace scenario::tool::lsp
