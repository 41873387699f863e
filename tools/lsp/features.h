// The editor features over a compiled pair: diagnostics, hover, completion, outline, go to, references, quick fixes and formatting.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/session.h"

namespace scenario::tool::lsp {

// The source of a compiled pair that a request is about, and how the editor counts columns.
struct SourceAt {
  const Pair& pair;
  SourceId source;
  PositionEncoding encoding;
};

// The diagnostics of both files of a pair (each file that is open or on disk).
std::vector<PublishDiagnosticsParams> pair_diagnostics(const Pair& pair, PositionEncoding encoding);
// The diagnostics of a document that belongs to no pair: its characters that
// Latin-1 cannot hold, and why it has no pair (`fault`, when it has one).
std::vector<Diagnostic> lone_diagnostics(const EditorText& text, const std::string* fault, PositionEncoding encoding);

// What the server answers where the cursor stands; none when it has nothing.
std::optional<Hover> hover_at(const SourceAt& at, std::size_t offset);
std::vector<CompletionItem> completion_at(const SourceAt& at, std::size_t offset);
std::vector<DocumentSymbol> document_symbols(const SourceAt& at);
std::optional<Location> definition_at(const SourceAt& at, std::size_t offset);
// Every place in the two sources that names the station (or sign group)
// under the cursor: station records and sign texts with the same name.
std::optional<std::vector<Location>> references_at(const SourceAt& at, std::size_t offset, bool include_declaration);

// Quick fixes for the diagnostics the editor sends back with the request: the
// did-you-mean replacements, which need no compiled pair.
std::vector<CodeAction> did_you_mean_fixes(const CodeActionParams& params);
// Fixes that move a record an ordering warning names to where its kind's
// positions ascend, each checked by compiling the moved text.
std::vector<CodeAction> move_fixes(const SourceAt& at, const CodeActionParams& params);

// The edits that align the fields of a source in columns (sources/format.h),
// or why they are refused.
struct Formatting {
  std::vector<TextEdit> edits;
  std::string refused;
};
Formatting format_document(const SourceAt& at);

}  // namespace scenario::tool::lsp
