// The language server: JSON-RPC requests and notifications in, responses and published diagnostics out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/features.h"
#include "lsp/framing.h"
#include "lsp/protocol.h"
#include "lsp/session.h"

namespace scenario::tool::lsp {

// Exit statuses of the server: 0 after shutdown then exit, 1 after exit alone.
inline constexpr int kExitAfterShutdown = 0;
inline constexpr int kExitWithoutShutdown = 1;

// Speaks the protocol over a session: reads each message, finds its method's
// handler in a table, and turns the handler's typed answer into JSON.
class Server {
 public:
  // Handles the messages read together, in order, and returns the message
  // bodies to send. A request that a $/cancelRequest later in the same batch
  // names is answered as cancelled. The diagnostics of every pair that
  // changed are published once, after the batch.
  std::vector<std::string> handle(const std::vector<Frame>& frames);

  bool exited() const { return exited_; }
  int exit_status() const { return shutdown_ ? kExitAfterShutdown : kExitWithoutShutdown; }

  // A method's handler: decodes the params, answers, encodes the answer (null for a notification).
  using Handler = Json (*)(Server&, const Json& params);

 private:
  void dispatch(const Json& message, std::vector<std::string>& out);
  void publish_changed(std::vector<std::string>& out);
  static Handler request_handler(std::string_view method);
  static Handler notification_handler(std::string_view method);

  // The compiled source of an open document that belongs to a pair.
  std::optional<SourceAt> source_at(const std::string& uri);
  std::size_t offset_of(const std::string& uri, Position position) const;

  // Requests.
  InitializeResult on_initialize(const InitializeParams& params);
  std::nullptr_t on_shutdown(const NoParams&);
  std::optional<Hover> on_hover(const TextDocumentPositionParams& params);
  std::vector<CompletionItem> on_completion(const TextDocumentPositionParams& params);
  std::vector<DocumentSymbol> on_document_symbol(const TextDocumentParams& params);
  std::optional<Location> on_definition(const TextDocumentPositionParams& params);
  std::optional<std::vector<Location>> on_references(const ReferenceParams& params);
  std::vector<CodeAction> on_code_action(const CodeActionParams& params);
  std::optional<std::vector<TextEdit>> on_formatting(const TextDocumentParams& params);

  // Notifications.
  void on_did_open(const DidOpenParams& params);
  void on_did_change(const DidChangeParams& params);
  void on_did_close(const TextDocumentParams& params);
  void on_did_save(const TextDocumentParams& params);

  Session session_;
  PositionEncoding encoding_ = PositionEncoding::Utf16;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

}  // namespace scenario::tool::lsp
