// The protocol's messages as plain structs, the JSON-RPC error codes, and every conversion between them and JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/text_positions.h"

namespace scenario::tool::lsp {

using Json = nlohmann::json;

// JSON-RPC and LSP error codes.
namespace rpc {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;
inline constexpr int kRequestCancelled = -32800;
}  // namespace rpc

// A request that cannot be answered: the JSON-RPC error to send.
struct RequestError {
  int code;
  std::string message;
};

struct Range {
  Position start;
  Position end;
};

struct Location {
  std::string uri;
  Range range;
};

struct TextEdit {
  Range range;
  std::string new_text;
};

// Edits by document URI.
struct WorkspaceEdit {
  std::map<std::string, std::vector<TextEdit>> changes;
};

enum class DiagnosticSeverity { Error = 1, Warning = 2, Information = 3 };

struct DiagnosticRelatedInformation {
  Location location;
  std::string message;
};

// A diagnostic as the server publishes it; its source is always the server.
struct Diagnostic {
  Range range;
  DiagnosticSeverity severity = DiagnosticSeverity::Error;
  std::optional<std::string> code;
  std::string message;
  std::vector<DiagnosticRelatedInformation> related;  // sent only when there is some
};

struct PublishDiagnosticsParams {
  std::string uri;
  std::vector<Diagnostic> diagnostics;
};

struct Hover {
  std::string markdown;
  Range range;
};

enum class CompletionItemKind { Module = 9, Snippet = 15 };

struct CompletionItem {
  std::string label;
  CompletionItemKind kind = CompletionItemKind::Module;
  std::string detail;
  std::optional<std::string> documentation;  // markdown
  std::optional<std::string> snippet;        // inserted as a snippet when present
};

enum class SymbolKind { Module = 2, Field = 8 };

struct DocumentSymbol {
  std::string name;
  std::optional<std::string> detail;
  SymbolKind kind = SymbolKind::Field;
  Range range;
  Range selection_range;
  std::optional<std::vector<DocumentSymbol>> children;
};

// A diagnostic the editor sends back with a code action request.
struct ContextDiagnostic {
  std::optional<std::string> code;
  std::optional<std::string> message;
  std::optional<Range> range;  // absent when the editor sent none, or none that reads as a range
  std::string sent;            // the diagnostic as the editor sent it (JSON), for the fix to name
};

// A quick fix for one of the request's diagnostics; preferred, of kind quickfix.
struct CodeAction {
  std::string title;
  std::string diagnostic;  // the one it fixes, as the editor sent it (JSON)
  WorkspaceEdit edit;
};

// Params.
struct NoParams {};

struct TextDocumentParams {
  std::string uri;
};

struct TextDocumentPositionParams {
  std::string uri;
  Position position;
};

struct ReferenceParams {
  std::string uri;
  Position position;
  bool include_declaration = true;
};

struct CodeActionParams {
  std::string uri;
  std::vector<ContextDiagnostic> diagnostics;
};

struct DidOpenParams {
  std::string uri;
  std::string text;
  std::int64_t version = 0;
};

struct DidChangeParams {
  std::string uri;
  // The last whole text among the changes (full sync); none when no change held one.
  std::optional<std::string> text;
};

struct InitializeParams {
  std::vector<std::string> position_encodings;  // as the client offers them, in its order
};

struct InitializeResult {
  PositionEncoding encoding = PositionEncoding::Utf16;
};

// Decoding params: each throws RequestError (or a JSON exception) on params of the wrong shape.
void decode(const Json& j, NoParams& out);
void decode(const Json& j, TextDocumentParams& out);
void decode(const Json& j, TextDocumentPositionParams& out);
void decode(const Json& j, ReferenceParams& out);
void decode(const Json& j, CodeActionParams& out);
void decode(const Json& j, DidOpenParams& out);
void decode(const Json& j, DidChangeParams& out);
void decode(const Json& j, InitializeParams& out);

// The protocol's name of an encoding, and back.
const char* encoding_name(PositionEncoding e);
std::optional<PositionEncoding> encoding_named(std::string_view name);

// Encoding results.
Json encode(std::nullptr_t);
Json encode(const Range& r);
Json encode(const Location& l);
Json encode(const TextEdit& e);
Json encode(const Diagnostic& d);
Json encode(const PublishDiagnosticsParams& p);
Json encode(const Hover& h);
Json encode(const CompletionItem& c);
Json encode(const DocumentSymbol& s);
Json encode(const CodeAction& a);
Json encode(const InitializeResult& r);

template <class T>
Json encode(const std::optional<T>& v) {
  return v ? encode(*v) : Json(nullptr);
}

template <class T>
Json encode(const std::vector<T>& v) {
  Json out = Json::array();
  for (const T& e : v) out.push_back(encode(e));
  return out;
}

// The JSON-RPC envelopes.
Json response_json(const Json& id, Json result);
Json error_json(const Json& id, int code, const std::string& message);
Json notification_json(const std::string& method, Json params);

// A message body as sent: compact, with any bytes that are not UTF-8 replaced.
std::string dump(const Json& j);

// A file URI and the path it names, both ways (percent-encoded bytes).
std::optional<std::filesystem::path> path_of_uri(std::string_view uri);
std::string uri_of_path(const std::filesystem::path& path);

// The editor range of Latin-1 offsets [start, end) of a text.
Range range_of(const EditorText& text, std::size_t start, std::size_t end, PositionEncoding encoding);

}  // namespace scenario::tool::lsp
