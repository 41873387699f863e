// The server's protocol: a batch of messages, the table of methods and their typed handlers, and diagnostics published after each batch.
#include "lsp/server.h"

#include <algorithm>
#include <type_traits>

namespace scenario::tool::lsp {
namespace {

constexpr const char* kPublishDiagnostics = "textDocument/publishDiagnostics";

// The params type of a handler, read from its signature.
template <class R, class P>
P params_of(R (Server::*)(const P&));

// Calls a typed handler: its params decoded from the message, its answer encoded.
template <auto Handler>
Json typed(Server& server, const Json& params) {
  decltype(params_of(Handler)) p;
  decode(params, p);
  if constexpr (std::is_void_v<decltype((server.*Handler)(p))>) {
    (server.*Handler)(p);
    return nullptr;
  } else {
    return encode((server.*Handler)(p));
  }
}

// One entry of a table of methods.
struct Route {
  std::string_view method;
  Server::Handler handle;
};

template <std::size_t N>
Server::Handler find(const Route (&routes)[N], std::string_view method) {
  const auto it = std::find_if(std::begin(routes), std::end(routes), [&](const Route& r) { return r.method == method; });
  return it == std::end(routes) ? nullptr : it->handle;
}

}  // namespace

Server::Handler Server::request_handler(std::string_view method) {
  static constexpr Route kRequests[] = {
      {"initialize", &typed<&Server::on_initialize>},
      {"shutdown", &typed<&Server::on_shutdown>},
      {"textDocument/hover", &typed<&Server::on_hover>},
      {"textDocument/completion", &typed<&Server::on_completion>},
      {"textDocument/documentSymbol", &typed<&Server::on_document_symbol>},
      {"textDocument/definition", &typed<&Server::on_definition>},
      {"textDocument/references", &typed<&Server::on_references>},
      {"textDocument/codeAction", &typed<&Server::on_code_action>},
      {"textDocument/formatting", &typed<&Server::on_formatting>},
  };
  return find(kRequests, method);
}

Server::Handler Server::notification_handler(std::string_view method) {
  static constexpr Route kNotifications[] = {
      {"textDocument/didOpen", &typed<&Server::on_did_open>},
      {"textDocument/didChange", &typed<&Server::on_did_change>},
      {"textDocument/didClose", &typed<&Server::on_did_close>},
      {"textDocument/didSave", &typed<&Server::on_did_save>},
  };
  return find(kNotifications, method);
}

std::vector<std::string> Server::handle(const std::vector<Frame>& frames) {
  std::vector<std::string> out;
  std::vector<Json> messages(frames.size());
  std::vector<Json> cancelled;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i].fault.empty()) continue;
    messages[i] = Json::parse(frames[i].body, nullptr, false);
    const Json& m = messages[i];
    if (m.is_object() && m.value("method", Json()) == "$/cancelRequest" && m.contains("params") &&
        m["params"].is_object() && m["params"].contains("id")) {
      cancelled.push_back(m["params"]["id"]);
    }
  }
  for (std::size_t i = 0; i < frames.size() && !exited_; ++i) {
    if (!frames[i].fault.empty()) {
      out.push_back(dump(error_json(nullptr, rpc::kParseError, "unusable message framing: " + frames[i].fault)));
      continue;
    }
    const Json& m = messages[i];
    if (m.is_discarded()) {
      out.push_back(dump(error_json(nullptr, rpc::kParseError, "the message is not JSON")));
      continue;
    }
    if (m.is_object() && m.contains("id") && m.contains("method") &&
        std::find(cancelled.begin(), cancelled.end(), m["id"]) != cancelled.end()) {
      out.push_back(dump(error_json(m["id"], rpc::kRequestCancelled, "cancelled")));
      continue;
    }
    dispatch(m, out);
  }
  if (!exited_) publish_changed(out);
  return out;
}

void Server::dispatch(const Json& m, std::vector<std::string>& out) {
  if (!m.is_object()) {
    out.push_back(dump(error_json(nullptr, rpc::kInvalidRequest, "a message must be a JSON object")));
    return;
  }
  const bool has_id = m.contains("id");
  if (has_id && !m["id"].is_string() && !m["id"].is_number_integer() && !m["id"].is_null()) {
    out.push_back(dump(error_json(nullptr, rpc::kInvalidRequest, "an id must be a number or a string")));
    return;
  }
  const Json id = has_id ? m["id"] : Json();
  if (!m.contains("method")) {
    // A response to a request of the server's: it sends none, so there is nothing to match.
    if (has_id && (m.contains("result") || m.contains("error"))) return;
    out.push_back(dump(error_json(id, rpc::kInvalidRequest, "a message without 'method'")));
    return;
  }
  if (!m["method"].is_string()) {
    if (has_id) out.push_back(dump(error_json(id, rpc::kInvalidRequest, "'method' is not a string")));
    return;
  }
  const std::string method = m["method"].get<std::string>();
  const Json params = m.contains("params") ? m["params"] : Json::object();
  try {
    if (!has_id) {
      // A notification is never answered, not even when its params are refused.
      if (method == "exit") {
        exited_ = true;
      } else if (initialized_ && !shutdown_) {
        if (const Handler h = notification_handler(method)) h(*this, params);
      }
      return;
    }
    if (method == "initialize") {
      if (initialized_) throw RequestError{rpc::kInvalidRequest, "initialize was already received"};
      // Taken once, even when its params are refused.
      initialized_ = true;
    } else if (!initialized_) {
      throw RequestError{rpc::kServerNotInitialized, "the server is not initialized yet"};
    } else if (shutdown_) {
      throw RequestError{rpc::kInvalidRequest, "the server is shutting down"};
    }
    const Handler h = request_handler(method);
    if (!h) throw RequestError{rpc::kMethodNotFound, "unknown method '" + method + "'"};
    out.push_back(dump(response_json(id, h(*this, params))));
  } catch (const RequestError& e) {
    if (has_id) out.push_back(dump(error_json(id, e.code, e.message)));
  } catch (const Json::exception& e) {
    if (has_id) out.push_back(dump(error_json(id, rpc::kInvalidParams, e.what())));
  } catch (const std::exception& e) {
    if (has_id) out.push_back(dump(error_json(id, rpc::kInternalError, e.what())));
  }
}

void Server::publish_changed(std::vector<std::string>& out) {
  const auto send = [&](const PublishDiagnosticsParams& p) {
    out.push_back(dump(notification_json(kPublishDiagnostics, encode(p))));
  };
  for (const std::string& key : session_.take_changed()) {
    if (const Pair* pair = session_.pair_at(key)) {
      for (const PublishDiagnosticsParams& p : pair_diagnostics(*pair, encoding_)) send(p);
    } else if (const Document* d = session_.document(key)) {
      send({key, lone_diagnostics(d->text, session_.lone_fault(key), encoding_)});
    } else {
      // A document closed without a pair: clear what was shown.
      send({key, {}});
    }
  }
}

std::optional<SourceAt> Server::source_at(const std::string& uri) {
  const Pair* pair = session_.pair_of(uri);
  if (!pair) return std::nullopt;
  return SourceAt{*pair, pair->source_of(uri), encoding_};
}

std::size_t Server::offset_of(const std::string& uri, Position position) const {
  return session_.document(uri)->text.offset_of(position, encoding_);
}

InitializeResult Server::on_initialize(const InitializeParams& params) {
  // The first encoding the client offers that the server knows; else UTF-16, which every client takes.
  for (const std::string& name : params.position_encodings) {
    if (const auto e = encoding_named(name)) {
      encoding_ = *e;
      break;
    }
  }
  return {encoding_};
}

std::nullptr_t Server::on_shutdown(const NoParams&) {
  shutdown_ = true;
  return nullptr;
}

std::optional<Hover> Server::on_hover(const TextDocumentPositionParams& params) {
  const auto at = source_at(params.uri);
  if (!at) return std::nullopt;
  return hover_at(*at, offset_of(params.uri, params.position));
}

std::vector<CompletionItem> Server::on_completion(const TextDocumentPositionParams& params) {
  const auto at = source_at(params.uri);
  if (!at) return {};
  return completion_at(*at, offset_of(params.uri, params.position));
}

std::vector<DocumentSymbol> Server::on_document_symbol(const TextDocumentParams& params) {
  const auto at = source_at(params.uri);
  if (!at) return {};
  return document_symbols(*at);
}

std::optional<Location> Server::on_definition(const TextDocumentPositionParams& params) {
  const auto at = source_at(params.uri);
  if (!at) return std::nullopt;
  return definition_at(*at, offset_of(params.uri, params.position));
}

std::optional<std::vector<Location>> Server::on_references(const ReferenceParams& params) {
  const auto at = source_at(params.uri);
  if (!at) return std::nullopt;
  return references_at(*at, offset_of(params.uri, params.position), params.include_declaration);
}

std::vector<CodeAction> Server::on_code_action(const CodeActionParams& params) {
  std::vector<CodeAction> actions = did_you_mean_fixes(params);
  if (const auto at = source_at(params.uri)) {
    for (CodeAction& a : move_fixes(*at, params)) actions.push_back(std::move(a));
  }
  return actions;
}

std::optional<std::vector<TextEdit>> Server::on_formatting(const TextDocumentParams& params) {
  const auto at = source_at(params.uri);
  if (!at) return std::nullopt;
  Formatting f = format_document(*at);
  if (!f.refused.empty()) throw RequestError{rpc::kRequestFailed, f.refused};
  return std::move(f.edits);
}

void Server::on_did_open(const DidOpenParams& params) { session_.open(params.uri, params.text, params.version); }

void Server::on_did_change(const DidChangeParams& params) { session_.change(params.uri, params.text); }

void Server::on_did_close(const TextDocumentParams& params) { session_.close(params.uri); }

void Server::on_did_save(const TextDocumentParams& params) { session_.saved(params.uri); }

}  // namespace scenario::tool::lsp
