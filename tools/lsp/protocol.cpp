// The protocol's JSON: params read into structs, results written from them, the JSON-RPC envelopes and file URIs.
#include "lsp/protocol.h"

#include <cctype>

#include "common/cli.h"

namespace scenario::tool::lsp {
namespace {

constexpr const char* kServerName = "scenario_tool";
constexpr const char* kJsonRpcVersion = "2.0";
constexpr const char* kQuickFix = "quickfix";
constexpr const char* kMarkdown = "markdown";
constexpr int kSyncFull = 1;
constexpr int kSnippetFormat = 2;

constexpr PositionEncoding kEncodings[] = {PositionEncoding::Utf8, PositionEncoding::Utf16, PositionEncoding::Utf32};

// Looks up a required key; a parent that is not an object, or that lacks the key, becomes an
// invalid-params error naming the key, so each decode below fails with a message instead of a JSON
// library exception.
const Json& member(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) throw RequestError{rpc::kInvalidParams, std::string("missing '") + key + "'"};
  return j.at(key);
}

std::string string_member(const Json& j, const char* key) {
  const Json& v = member(j, key);
  if (!v.is_string()) throw RequestError{rpc::kInvalidParams, std::string("'") + key + "' is not a string"};
  return v.get<std::string>();
}

bool is_index(const Json& v) {
  // Negative integers and numbers with a fraction are both refused, so positions are always whole
  // numbers from zero up.
  return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

std::size_t index_member(const Json& j, const char* key) {
  const Json& v = member(j, key);
  if (!is_index(v)) throw RequestError{rpc::kInvalidParams, std::string("'") + key + "' is not a whole number"};
  return v.get<std::size_t>();
}

std::string uri_in(const Json& params) { return string_member(member(params, "textDocument"), "uri"); }

Position position_in(const Json& params) {
  const Json& p = member(params, "position");
  return {index_member(p, "line"), index_member(p, "character")};
}

// A position the editor sent back inside a diagnostic: none when it does not read as one.
std::optional<Position> sent_position(const Json& j, const char* key) {
  // Unlike member, a missing or malformed position gives none rather than throwing, so one bad
  // diagnostic echoed back by the editor does not fail the whole request.
  if (!j.is_object() || !j.contains(key)) return std::nullopt;
  const Json& p = j.at(key);
  if (!p.is_object() || !p.contains("line") || !p.contains("character") || !is_index(p.at("line")) ||
      !is_index(p.at("character"))) {
    return std::nullopt;
  }
  return Position{p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()};
}

// Code, message and range are each taken only when they read correctly; the range is kept only
// when both ends parse.
ContextDiagnostic context_diagnostic(const Json& d) {
  ContextDiagnostic out;
  if (d.contains("code") && d.at("code").is_string()) out.code = d.at("code").get<std::string>();
  if (d.contains("message") && d.at("message").is_string()) out.message = d.at("message").get<std::string>();
  if (d.contains("range")) {
    const auto start = sent_position(d.at("range"), "start");
    const auto end = sent_position(d.at("range"), "end");
    if (start && end) out.range = Range{*start, *end};
  }
  // The whole diagnostic is also kept as compact text, which encode(CodeAction) parses back, so
  // this string must stay valid JSON.
  out.sent = dump(d);
  return out;
}

Json position_json(const Position& p) { return {{"line", p.line}, {"character", p.character}}; }

Json markdown(const std::string& value) { return {{"kind", kMarkdown}, {"value", value}}; }

}  // namespace

void decode(const Json&, NoParams&) {}

void decode(const Json& j, TextDocumentParams& out) { out.uri = uri_in(j); }

void decode(const Json& j, TextDocumentPositionParams& out) {
  out.uri = uri_in(j);
  out.position = position_in(j);
}

void decode(const Json& j, ReferenceParams& out) {
  out.uri = uri_in(j);
  out.position = position_in(j);
  const Json context = j.value("context", Json::object());
  // When context or includeDeclaration is absent, or context is not an object, declarations are
  // included.
  out.include_declaration = !context.is_object() || context.value("includeDeclaration", true);
}

void decode(const Json& j, CodeActionParams& out) {
  // Diagnostics are read only when context is an object; otherwise the request carries none and
  // only the document is checked.
  if (j.is_object() && j.contains("context") && j.at("context").is_object()) {
    const Json diagnostics = j.at("context").value("diagnostics", Json::array());
    // With a context, a document named otherwise than by a string is refused as the JSON library words it.
    (void)j.at("textDocument").at("uri").get<std::string>();
    if (diagnostics.is_array()) {
      for (const Json& d : diagnostics) {
        if (d.is_object()) out.diagnostics.push_back(context_diagnostic(d));
      }
    }
  }
  // The uri is read last, so without a context the only failure is a missing or non-string
  // textDocument.uri, reported through uri_in.
  out.uri = uri_in(j);
}

void decode(const Json& j, DidOpenParams& out) {
  const Json& doc = member(j, "textDocument");
  out.uri = string_member(doc, "uri");
  out.text = string_member(doc, "text");
  // A missing version counts as 0.
  out.version = doc.value("version", std::int64_t{0});
}

void decode(const Json& j, DidChangeParams& out) {
  out.uri = uri_in(j);
  const Json& changes = member(j, "contentChanges");
  if (!changes.is_array()) throw RequestError{rpc::kInvalidParams, "'contentChanges' is not an array"};
  // Full sync: a change without a range is the whole text.
  for (const Json& c : changes) {
    // Changes with a range, and entries that are not objects, are skipped; a later whole-text
    // change replaces an earlier one, and with none out.text keeps its prior value.
    if (c.is_object() && !c.contains("range")) out.text = string_member(c, "text");
  }
}

void decode(const Json& j, InitializeParams& out) {
  const Json general =
      j.is_object() ? j.value("capabilities", Json::object()).value("general", Json::object()) : Json::object();
  // A missing positionEncodings list reads as empty, so the client offers nothing.
  const Json offered = general.is_object() ? general.value("positionEncodings", Json::array()) : Json::array();
  if (!offered.is_array()) return;
  for (const Json& e : offered) {
    // Entries that are not strings are dropped; names are kept as sent, even ones the server does
    // not know.
    if (e.is_string()) out.position_encodings.push_back(e.get<std::string>());
  }
}

const char* encoding_name(PositionEncoding e) {
  switch (e) {
    case PositionEncoding::Utf8: return "utf-8";
    case PositionEncoding::Utf16: return "utf-16";
    case PositionEncoding::Utf32: return "utf-32";
  }
  // The switch returns for all three enumerators; this line answers only a value outside them.
  return "utf-16";
}

std::optional<PositionEncoding> encoding_named(std::string_view name) {
  // Searches kEncodings in order, so "utf-16" maps to Utf16 and an unknown name such as "utf-7"
  // gives none.
  for (PositionEncoding e : kEncodings) {
    if (name == encoding_name(e)) return e;
  }
  return std::nullopt;
}

Json encode(std::nullptr_t) { return nullptr; }

Json encode(const Range& r) { return {{"start", position_json(r.start)}, {"end", position_json(r.end)}}; }

Json encode(const Location& l) { return {{"uri", l.uri}, {"range", encode(l.range)}}; }

Json encode(const TextEdit& e) { return {{"range", encode(e.range)}, {"newText", e.new_text}}; }

Json encode(const Diagnostic& d) {
  Json out{{"range", encode(d.range)},
           {"severity", static_cast<int>(d.severity)},
           {"source", kServerName},
           {"message", d.message}};
  // code and relatedInformation are written only when present, so an empty related list adds no
  // key.
  if (d.code) out["code"] = *d.code;
  if (!d.related.empty()) {
    Json related = Json::array();
    for (const DiagnosticRelatedInformation& r : d.related) {
      related.push_back({{"location", encode(r.location)}, {"message", r.message}});
    }
    out["relatedInformation"] = std::move(related);
  }
  return out;
}

Json encode(const PublishDiagnosticsParams& p) { return {{"uri", p.uri}, {"diagnostics", encode(p.diagnostics)}}; }

Json encode(const Hover& h) { return {{"contents", markdown(h.markdown)}, {"range", encode(h.range)}}; }

Json encode(const CompletionItem& c) {
  Json out{{"label", c.label}, {"kind", static_cast<int>(c.kind)}, {"detail", c.detail}};
  if (c.documentation) out["documentation"] = markdown(*c.documentation);
  if (c.snippet) {
    // Value 2 is the protocol's snippet insert text format, telling the editor to expand
    // placeholders in insertText.
    out["insertTextFormat"] = kSnippetFormat;
    out["insertText"] = *c.snippet;
  }
  return out;
}

Json encode(const DocumentSymbol& s) {
  Json out{{"name", s.name},
           {"kind", static_cast<int>(s.kind)},
           {"range", encode(s.range)},
           {"selectionRange", encode(s.selection_range)}};
  if (s.detail) out["detail"] = *s.detail;
  if (s.children) out["children"] = encode(*s.children);
  return out;
}

Json encode(const CodeAction& a) {
  Json changes = Json::object();
  // Each file's edits are keyed by its uri, as the protocol's workspace edit changes map expects.
  for (const auto& [uri, edits] : a.edit.changes) changes[uri] = encode(edits);
  return {{"title", a.title},
          {"kind", kQuickFix},
          {"diagnostics", Json::array({Json::parse(a.diagnostic)})},
          {"isPreferred", true},
          {"edit", {{"changes", std::move(changes)}}}};
}

Json encode(const InitializeResult& r) {
  const Json capabilities{
      {"positionEncoding", encoding_name(r.encoding)},
      {"textDocumentSync", {{"openClose", true}, {"change", kSyncFull}, {"save", {{"includeText", false}}}}},
      {"hoverProvider", true},
      {"completionProvider", {{"triggerCharacters", Json::array({"["})}}},
      {"documentSymbolProvider", true},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"codeActionProvider", {{"codeActionKinds", Json::array({kQuickFix})}}},
      {"documentFormattingProvider", true},
  };
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", kServerName}, {"version", kToolVersion}}}};
}

Json response_json(const Json& id, Json result) {
  return Json{{"jsonrpc", kJsonRpcVersion}, {"id", id}, {"result", std::move(result)}};
}

Json error_json(const Json& id, int code, const std::string& message) {
  return Json{{"jsonrpc", kJsonRpcVersion}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notification_json(const std::string& method, Json params) {
  return Json{{"jsonrpc", kJsonRpcVersion}, {"method", method}, {"params", std::move(params)}};
}

// Compact output; invalid UTF-8 in strings is replaced rather than throwing, so an answer is
// always written.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kNotHex = -1;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return kNotHex;
}

bool kept_in_uri(unsigned char c) {
  // Letters, digits, '/' and "-_.~" are kept; every other byte, including ':' and space, is
  // percent-encoded by uri_of_path.
  return std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
}

}  // namespace

std::optional<std::filesystem::path> path_of_uri(std::string_view uri) {
  // Only the file scheme maps to a path; any other uri, or one without "//", gives none.
  if (uri.substr(0, kFileScheme.size()) != kFileScheme) return std::nullopt;
  uri.remove_prefix(kFileScheme.size());
  // "file://host/path": only the local host (empty or "localhost") names a file here.
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  uri.remove_prefix(slash);
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    // A '%' followed by two hex digits becomes one byte, so "%20" becomes a space; a '%' without
    // two hex digits after it is kept as it is.
    if (uri[i] == '%' && i + 2 < uri.size() + 0 && hex_value(uri[i + 1]) != kNotHex &&
        hex_value(uri[i + 2]) != kNotHex) {
      path.push_back(static_cast<char>(hex_value(uri[i + 1]) * 16 + hex_value(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  // A decoded NUL byte cannot be part of a file path, so such a uri names no file.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  // Lexical normalisation folds "." and ".." segments textually, so "/a/./b/../c" becomes "/a/c"
  // without touching the file system.
  return std::filesystem::path(path).lexically_normal();
}

std::string uri_of_path(const std::filesystem::path& path) {
  std::string out(kFileScheme);
  // Relative paths are made absolute against the current directory before encoding, so the uri
  // always names a full path.
  for (char c : std::filesystem::absolute(path).lexically_normal().string()) {
    const auto b = static_cast<unsigned char>(c);
    if (kept_in_uri(b)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      // Each escaped byte is written high nibble then low nibble in uppercase hex, as in "%2F".
      out.push_back(kHexDigits[b >> 4]);
      out.push_back(kHexDigits[b & 0xF]);
    }
  }
  return out;
}

Range range_of(const EditorText& text, std::size_t start, std::size_t end, PositionEncoding encoding) {
  // The end is raised to at least start, so a reversed pair gives an empty range at start instead
  // of one whose end precedes its start.
  return {text.position_of(start, encoding), text.position_of(std::max(start, end), encoding)};
}

}  // namespace scenario::tool::lsp
