// Diagnostics, hover, completion, outline, go to definition, references, did-you-mean and move fixes, and formatting over a compiled pair.
#include "lsp/features.h"

#include <algorithm>

#include "analysis/keyword_spelling.h"
#include "common/scenario_view.h"
#include "common/text_match.h"
#include "content/writers.h"
#include "model/status.h"
#include "parser/record_kinds.h"
#include "sources/format.h"

namespace scenario::tool::lsp {
namespace {

// did_you_mean_fixes takes the text from just after this prefix up to the next single quote as the
// replacement.
constexpr std::string_view kHintStart = "did you mean '";
// Characters that Latin-1 cannot hold, reported per document before the rest are left unsaid.
constexpr std::size_t kMaxUnmappableShown = 20;
// The diagnostic code shown for a character that has no Latin-1 byte.
constexpr const char* kNotLatin1 = "not-latin1";

// A source with no text gives an empty view, so searches and spans over it find nothing.
std::string_view text_of(const Pair& pair, SourceId source) {
  const PairFile& f = pair.file(source);
  return f.text ? std::string_view(f.text->latin1()) : std::string_view{};
}

// The bytes [start, end) with blanks trimmed, converted from Latin-1 to UTF-8 for the editor.
std::string shown(const Pair& pair, SourceId source, std::uint32_t start, std::uint32_t end) {
  return latin1_to_utf8(trim_blanks(testo_di(text_of(pair, source), start, end)));
}

// The record whose fields cover `offset`; the last one when records overlap.
const AccountRecord* record_at(const Account& a, SourceId source, std::size_t offset) {
  // A record reaches to the later of its own end and its keyword's end, so a record with no fields
  // still covers its keyword. The loop never stops early, so the last matching record in `records`
  // wins.
  const AccountRecord* found = nullptr;
  for (const AccountRecord& r : a.records) {
    if (r.source == source && r.start <= offset && offset < std::max(r.end, a.keywords[r.keyword].end)) found = &r;
  }
  return found;
}

// -1 for the keyword, else the index of the field after it.
int field_at(const Account& a, const AccountRecord& r, std::size_t offset) {
  // The range test is half-open, so an offset on a comma or a blank between fields also gives -1
  // and is treated like the keyword.
  const auto fields = a.fields_of(r);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].start <= offset && offset < fields[i].end) return static_cast<int>(i);
  }
  return -1;
}

// Gives "file:line" with the line counted from 1, or "?" when the source has no text; only the
// line of the position is used, and the encoding does not change it.
std::string line_of(const Pair& pair, const AccountRecord& r) {
  const PairFile& f = pair.file(r.source);
  if (!f.text) return "?";
  return f.path.filename().string() + ":" +
         std::to_string(f.text->position_of(r.start, PositionEncoding::Utf32).line + 1);
}

// Only an owner that indexes `records` names a record; any other value, including negative ones,
// is named by owner_name.
std::string owner_text(const Pair& pair, const Account& a, Owner o) {
  if (o >= 0 && static_cast<std::size_t>(o) < a.records.size()) {
    const AccountRecord& r = a.records[static_cast<std::size_t>(o)];
    return "the " + std::string(record_layout(r.kind).name) + " record at " + line_of(pair, r);
  }
  return std::string(owner_name(o));
}

// The first rule that broke at a record, as the compiler recorded it.
const scenario::Diagnostic* refusal_of(const Pair& pair, const AccountRecord& r) {
  // A negative index or one past the compiler's diagnostics means no refusal was recorded for this
  // record.
  const std::vector<scenario::Diagnostic>& ds = pair.analysis.result.report.Diagnostics;
  if (r.diagnostic < 0 || static_cast<std::size_t>(r.diagnostic) >= ds.size()) return nullptr;
  return &ds[static_cast<std::size_t>(r.diagnostic)];
}

// The record that holds the train cell a refused record needed, as the
// compiler recorded it when it refused the record; kNone when it recorded none.
Owner cell_holder_of(const Pair& pair, const Account& a, const AccountRecord& r) {
  // A record is found by its source, start offset and kind all matching the place the compiler
  // recorded; the first such record is taken.
  const scenario::Diagnostic* d = refusal_of(pair, r);
  if (!d || !d->cell_holder) return owner::kNone;
  const RecordPlace& h = *d->cell_holder;
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const AccountRecord& x = a.records[i];
    if (x.source == h.source && x.start == h.record_offset && x.kind == h.kind) return static_cast<Owner>(i);
  }
  return owner::kNone;
}

// When a holder is found the diagnostic is not null, since cell_holder_of gives kNone for a null
// one. The metres shown are the cell number times kCellLength.
std::string refused_text(const Pair& pair, const Account& a, const AccountRecord& r) {
  const scenario::Diagnostic* d = refusal_of(pair, r);
  const Owner holder = cell_holder_of(pair, a, r);
  if (holder == owner::kNone || !d->cell || !d->cell_holds) return "refused: a rule broke here";
  return "refused: cell " + std::to_string(*d->cell) + " (" + std::to_string(*d->cell * kCellLength) +
         " m) already holds " + with_article(kind_name(*d->cell_holds)) + " placed by " + owner_text(pair, a, holder);
}

std::string fate_text(const Pair& pair, const Account& a, const AccountRecord& r) {
  switch (r.fate) {
    case RecordFate::Used: return "in force";
    case RecordFate::NoEffect: return "read, but it changes nothing in the output";
    case RecordFate::Overwritten: return "everything it wrote was written again by " + owner_text(pair, a, r.overwritten_by);
    case RecordFate::Refused: return refused_text(pair, a, r);
    case RecordFate::Unfinished: return "unfinished: the text ended inside it";
  }
  // Reached only for a value outside the listed fates.
  return "";
}

// The names are indexed by cell layer number, so their order must follow the layers; any part at
// or past kCellLayers gives "?".
const char* layer_name(std::uint8_t part) {
  constexpr const char* kNames[] = {"object", "approach marks", "range type", "speed limit", "gradient", "adhesion"};
  return part < kCellLayers ? kNames[part] : "?";
}

// The same indexing for the kRowFields fields of a scenario row.
const char* row_field_name(std::uint8_t part) {
  constexpr const char* kNames[] = {"kind",  "start", "end",   "position", "flag",  "name",  "word 1", "word 2",
                                    "word 3", "word 4", "word 5", "byte 1", "byte 2", "byte 3", "byte 4", "time"};
  return part < kRowFields ? kNames[part] : "?";
}

// One bullet per write run. A cell run names its cells, their metres and layer, and who holds the
// first cell's layer now when that is not this record. A row run whose row range equals the last
// row run's is joined to the last line: pop_back drops its newline and ", field" is added, so
// "rows 3–5 kind" then "rows 3–5 start" give "- scenario rows 3–5: kind, start".
std::string writes_text(const Pair& pair, const Account& a, const AccountRecord& r, Owner self) {
  std::string out;
  std::string last_rows;
  for (const WriteRun& w : a.writes_of(r)) {
    std::string run;
    if (w.target == Target::Cell) {
      run = w.first == w.last ? "cell " + std::to_string(w.first) + " (" + std::to_string(w.first * kCellLength) + " m), "
                              : "cells " + std::to_string(w.first) + "–" + std::to_string(w.last) + " (" +
                                    std::to_string(w.first * kCellLength) + "–" +
                                    std::to_string(w.last * kCellLength) + " m), ";
      run += layer_name(w.part);
      const Owner now = a.cell_owner(w.first, static_cast<CellLayer>(w.part));
      if (now != self) run += "; cell " + std::to_string(w.first) + " is held by " + owner_text(pair, a, now);
    } else if (w.target == Target::Row) {
      // The fields of one row come as runs of their own: one line per row range, naming its fields.
      const std::string rows = "scenario rows " + std::to_string(w.first) + "–" + std::to_string(w.last) + ": ";
      if (rows == last_rows) {
        out.pop_back();
        out += std::string(", ") + row_field_name(w.part) + "\n";
        continue;
      }
      run = rows + row_field_name(w.part);
      last_rows = rows;
    } else {
      run = "plan points " + std::to_string(w.first) + "–" + std::to_string(w.last);
    }
    out += "- " + run + "\n";
  }
  // A record that wrote nothing still gets one bullet.
  return out.empty() ? "- nothing\n" : out;
}

const char* type_name(FieldType t) {
  switch (t) {
    case FieldType::Text: return "text";
    case FieldType::Int32: return "whole number";
    case FieldType::Int16: return "16-bit whole number";
    case FieldType::Byte: return "byte";
  }
  return "";
}

// The range covers the record's start up to its keyword's end; the source must have text, as
// definition_at checks before calling.
Location location_of(const Pair& pair, const Account& a, const AccountRecord& r, PositionEncoding encoding) {
  const PairFile& f = pair.file(r.source);
  return {f.uri, range_of(*f.text, r.start, a.keywords[r.keyword].end, encoding)};
}

// Escapes $, } and backslash, so a keyword or field meaning inserted into a snippet is taken as
// plain text and not as a tab stop.
std::string snippet_escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '$' || c == '}' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}


// The byte range of the field at `offset` of a source: the keyword or record
// field the compile read there, or else the text up to the next comma or line end.
std::pair<std::size_t, std::size_t> field_range(const Pair& pair, SourceId source, std::size_t offset) {
  // Keyword spans are tried before record fields, then a byte scan. For example, with text
  // "velocita,24600", offset 9 gives {9, 14}, stopping at the text's end.
  if (const Account* a = pair.account()) {
    for (const KeywordEntry& k : a->keywords) {
      if (k.source == source && k.start <= offset && offset < k.end) return {k.start, k.end};
    }
    for (const AccountRecord& r : a->records) {
      if (r.source != source || offset < r.start || offset >= r.end) continue;
      for (const FieldSpan& f : a->fields_of(r)) {
        if (f.start <= offset && offset < f.end) return {f.start, f.end};
      }
    }
  }
  const PairFile& f = pair.file(source);
  if (!f.text) return {offset, offset};
  const std::string& t = f.text->latin1();
  std::size_t end = std::min(offset, t.size());
  while (end < t.size() && t[end] != ',' && t[end] != '\n' && t[end] != '\r') ++end;
  return {offset, end};
}

// Notes map to Information; a value outside the enum is shown as an error.
DiagnosticSeverity severity_of(Severity s) {
  switch (s) {
    case Severity::Error: return DiagnosticSeverity::Error;
    case Severity::Warning: return DiagnosticSeverity::Warning;
    case Severity::Note: return DiagnosticSeverity::Information;
  }
  return DiagnosticSeverity::Error;
}

// A message's range in its file, with the file's text to map it.
Range message_range(const Pair& pair, const Message& m, PositionEncoding encoding) {
  const PairFile& f = pair.file(m.source);
  // A message with no offset, no source or no text for its source gets an empty range at the start
  // of an empty text.
  if (!m.at || m.source == SourceId::None || !f.text) return range_of(EditorText{}, 0, 0, encoding);
  const auto [start, end] = field_range(pair, m.source, *m.at);
  return range_of(*f.text, start, end, encoding);
}

// A note with no source takes its message's; when both have none, the line source's URI is used.
Diagnostic diagnostic_of(const Pair& pair, const Message& m, PositionEncoding encoding) {
  Diagnostic d{message_range(pair, m, encoding), severity_of(m.severity), m.name, m.text, {}};
  for (const Message& n : m.notes) {
    const SourceId where = n.source == SourceId::None ? m.source : n.source;
    const PairFile& f = pair.file(where == SourceId::None ? SourceId::Line : where);
    d.related.push_back({{f.uri, message_range(pair, n, encoding)}, n.text});
  }
  return d;
}

// At most kMaxUnmappableShown places are reported per text, each as a one-character range.
std::vector<Diagnostic> unmappable_diagnostics(const EditorText& text, PositionEncoding encoding) {
  std::vector<Diagnostic> out;
  const auto& places = text.unmappable();
  for (std::size_t i = 0; i < places.size() && i < kMaxUnmappableShown; ++i) {
    out.push_back({range_of(text, places[i], places[i] + 1, encoding), DiagnosticSeverity::Error, kNotLatin1,
                   "this character has no place in the sources' 8-bit code page (Latin-1); "
                   "the compiler reads '?' here",
                   {}});
  }
  return out;
}

}  // namespace

// Every source that is open or has text gets a publish, even with no diagnostics, so the editor
// clears old ones. Messages about the whole run, or about a source with no text, go to the line
// source when it is open, else to the train source.
std::vector<PublishDiagnosticsParams> pair_diagnostics(const Pair& pair, PositionEncoding encoding) {
  std::vector<PublishDiagnosticsParams> out;
  for (SourceId source : {SourceId::Line, SourceId::Train}) {
    const PairFile& f = pair.file(source);
    if (!f.open && !f.text) continue;
    PublishDiagnosticsParams p{f.uri, {}};
    for (const Message& m : pair.analysis.report.messages) {
      // A message about the run as a whole, or about a source that is not there, goes to an open file.
      const SourceId where =
          m.source == SourceId::None || !pair.file(m.source).text ? (pair.line.open ? SourceId::Line : SourceId::Train)
                                                                  : m.source;
      if (where == source) p.diagnostics.push_back(diagnostic_of(pair, m, encoding));
    }
    // Disk messages and the Latin-1 check apply only to a file that is both open and has text.
    if (f.open && f.text) {
      for (const Message& m : f.disk_messages) p.diagnostics.push_back(diagnostic_of(pair, m, encoding));
      for (Diagnostic& d : unmappable_diagnostics(*f.text, encoding)) p.diagnostics.push_back(std::move(d));
    }
    out.push_back(std::move(p));
  }
  return out;
}

// The fault, when given, is placed at the start of the text with no code.
std::vector<Diagnostic> lone_diagnostics(const EditorText& text, const std::string* fault, PositionEncoding encoding) {
  std::vector<Diagnostic> out = unmappable_diagnostics(text, encoding);
  if (fault) out.push_back({range_of(text, 0, 0, encoding), DiagnosticSeverity::Error, std::nullopt, *fault, {}});
  return out;
}


// On a keyword, or between fields, the hover lists the layout's fields numbered from 1; on a field
// it gives that field's meaning, type and the value the compile read. Both end with the record's
// status and its writes.
std::optional<Hover> hover_at(const SourceAt& at, std::size_t offset) {
  const Pair& pair = at.pair;
  const Account* a = pair.account();
  if (!a) return std::nullopt;
  const AccountRecord* r = record_at(*a, at.source, offset);
  if (!r) return std::nullopt;
  const RecordLayout& layout = record_layout(r->kind);
  // `r` points into a->records, so the pointer difference is its index, the same Owner value that
  // cell owners hold.
  const Owner self = static_cast<Owner>(r - a->records.data());
  const int field = field_at(*a, *r, offset);
  std::string md;
  std::pair<std::size_t, std::size_t> range{r->start, a->keywords[r->keyword].end};
  if (field < 0) {
    md = "**" + std::string(layout.name) + "** record\n\nFields:\n";
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
      md += std::to_string(i + 1) + ". " + std::string(layout.fields[i].meaning) + " (" +
            type_name(layout.fields[i].type) + ")\n";
    }
  } else {
    const FieldSpan& f = a->fields_of(*r)[static_cast<std::size_t>(field)];
    range = {f.start, f.end};
    const std::size_t i = static_cast<std::size_t>(field);
    // A record may have more fields than its layout lists; such a field is shown as "a field" with
    // no type.
    const FieldLayout* fl = i < layout.fields.size() ? &layout.fields[i] : nullptr;
    md = "**" + std::string(fl ? fl->meaning : "a field") + "** (" + (fl ? type_name(fl->type) : "") + ") of a " +
         std::string(layout.name) + " record\n\nRead as: " +
         (f.numeric ? std::to_string(f.number) : "'" + shown(pair, at.source, f.start, f.end) + "'") + "\n";
  }
  md += "\nStatus: " + fate_text(pair, *a, *r) + "\n\nWrites:\n" + writes_text(pair, *a, *r, self);
  return Hover{md, range_of(*pair.file(at.source).text, range.first, range.second, at.encoding)};
}

// The train source always completes as Train. The line source starts as LineGeneral and becomes
// LineBody as soon as any header before the cursor is not "[generale]" (blanks trimmed, ASCII case
// ignored); a later "[generale]" does not turn it back.
std::vector<CompletionItem> completion_at(const SourceAt& at, std::size_t offset) {
  const SourceId source = at.source;
  Section section = source == SourceId::Train ? Section::Train : Section::LineGeneral;
  if (const Account* a = at.pair.account(); a && source == SourceId::Line) {
    for (const KeywordEntry& k : a->keywords) {
      if (k.source != source || k.use != KeywordUse::Header || k.start >= offset) continue;
      if (lower_ascii(trim_blanks(testo_di(text_of(at.pair, source), k.start, k.end))) != "[generale]") {
        section = Section::LineBody;
      }
    }
  }
  std::vector<CompletionItem> items;
  // Section headers come from the lines of the built-in sources that start with '['.
  for (const std::string& line : source == SourceId::Train ? righe_treno() : righe_linea()) {
    if (line.empty() || line.front() != '[') continue;
    items.push_back({line, CompletionItemKind::Module, "section", std::nullopt, std::nullopt});
  }
  for (const RecordLayout& layout : record_layouts(section)) {
    for (std::string_view keyword : keyword_spellings(layout.kind)) {
      std::string snippet = snippet_escaped(keyword);
      std::string doc;
      int n = 1;
      for (const FieldLayout& f : layout.fields) {
        // Tab stops are numbered from 1 per field, so a keyword with two fields gives "keyword,
        // ${1:first meaning}, ${2:second meaning}".
        snippet += ", ${" + std::to_string(n++) + ":" + snippet_escaped(f.meaning) + "}";
        doc += "- " + std::string(f.meaning) + " (" + type_name(f.type) + ")\n";
      }
      items.push_back({std::string(keyword), CompletionItemKind::Snippet, std::string(layout.name), doc, snippet});
    }
  }
  return items;
}

// Headers become module symbols, and each record becomes a field symbol under the latest header
// before it, or at the top level before any header.
std::vector<DocumentSymbol> document_symbols(const SourceAt& at) {
  std::vector<DocumentSymbol> out;
  const Pair& pair = at.pair;
  const SourceId source = at.source;
  const Account* a = pair.account();
  const PairFile& file = pair.file(source);
  if (!a || !file.text) return out;
  const EditorText& text = *file.text;
  const auto range = [&](std::size_t start, std::size_t end) { return range_of(text, start, end, at.encoding); };
  DocumentSymbol* section = nullptr;
  // Records and headers in the order of the text: (start, is a header, index).
  struct Item {
    std::uint32_t start;
    bool header;
    std::size_t index;
  };
  std::vector<Item> order;
  for (std::size_t i = 0; i < a->keywords.size(); ++i) {
    const KeywordEntry& k = a->keywords[i];
    if (k.source == source && k.use == KeywordUse::Header) order.push_back({k.start, true, i});
  }
  for (std::size_t i = 0; i < a->records.size(); ++i) {
    if (a->records[i].source == source) order.push_back({a->records[i].start, false, i});
  }
  // Headers were pushed before records, so a stable sort keeps a header first when both start at
  // the same byte.
  std::stable_sort(order.begin(), order.end(), [](const Item& x, const Item& y) { return x.start < y.start; });
  for (const Item& item : order) {
    if (item.header) {
      const KeywordEntry& k = a->keywords[item.index];
      out.push_back({shown(pair, source, k.start, k.end), std::nullopt, SymbolKind::Module, range(k.start, k.end),
                     range(k.start, k.end), std::vector<DocumentSymbol>{}});
      // `out` grows only at a header, and that resets `section` at once, so the pointer never
      // outlives a reallocation.
      section = &out.back();
      continue;
    }
    const AccountRecord& r = a->records[item.index];
    const RecordLayout& layout = record_layout(r.kind);
    std::string name(layout.name);
    std::string detail;
    const auto fields = a->fields_of(r);
    for (std::size_t i = 0; i < fields.size() && i < layout.fields.size(); ++i) {
      // The symbol's name is the layout name followed by the trimmed text of each text field.
      if (layout.fields[i].type == FieldType::Text) name += " " + shown(pair, source, fields[i].start, fields[i].end);
    }
    // A record counts as placed when its first field's meaning mentions "position" or "start"; its
    // detail is then that field's number in metres.
    const bool placed = !layout.fields.empty() && (layout.fields[0].meaning.find("position") != std::string_view::npos ||
                                                   layout.fields[0].meaning.find("start") != std::string_view::npos);
    if (placed && !fields.empty() && fields[0].numeric) detail = "at " + std::to_string(fields[0].number) + " m";
    const std::uint32_t keyword_end = a->keywords[r.keyword].end;
    DocumentSymbol symbol{name, detail, SymbolKind::Field, range(r.start, std::max(r.end, keyword_end)),
                          range(r.start, keyword_end), std::nullopt};
    if (section) {
      // A section reaches to the end of its last record.
      section->range.end = symbol.range.end;
      section->children->push_back(std::move(symbol));
    } else {
      out.push_back(std::move(symbol));
    }
  }
  return out;
}

// The target is chosen in this order: the record holding the cell this one was refused for, then
// the one that overwrote it, then the first cell write whose layer is now owned by another record.
// is_record leaves out this record and owners that are not records.
std::optional<Location> definition_at(const SourceAt& at, std::size_t offset) {
  const Pair& pair = at.pair;
  const Account* a = pair.account();
  if (!a) return std::nullopt;
  const AccountRecord* r = record_at(*a, at.source, offset);
  if (!r) return std::nullopt;
  const Owner self = static_cast<Owner>(r - a->records.data());
  const auto is_record = [&](Owner o) { return o >= 0 && static_cast<std::size_t>(o) < a->records.size() && o != self; };
  // A record refused because its cell is taken goes to the one that holds it;
  // a repeated record, to the one that wins; a record whose cell was written
  // again, to the one that wrote it.
  const Owner holder = cell_holder_of(pair, *a, *r);
  Owner target = is_record(holder) ? holder : is_record(r->overwritten_by) ? r->overwritten_by : owner::kNone;
  for (const WriteRun& w : a->writes_of(*r)) {
    if (target != owner::kNone || w.target != Target::Cell) continue;
    const Owner now = a->cell_owner(w.first, static_cast<CellLayer>(w.part));
    if (is_record(now)) target = now;
  }
  if (target == owner::kNone) return std::nullopt;
  const AccountRecord& t = a->records[static_cast<std::size_t>(target)];
  // A target in a source with no text has no position to go to.
  if (!pair.file(t.source).text) return std::nullopt;
  return location_of(pair, *a, t, at.encoding);
}

namespace {

// The places in a record's text fields that name something: a station's
// whole name, or each parenthesised group of a sign's text. Blanks around a
// name are not part of it.
struct NamePlace {
  std::uint32_t start;
  std::uint32_t end;
};

// A non-sign text field gives its whole trimmed text; a sign field gives each parenthesised group,
// so "(Galleria)(  Sorba  )" gives the spans of "Galleria" and "Sorba".
std::vector<NamePlace> names_in(const Pair& pair, const Account& a, const AccountRecord& r) {
  std::vector<NamePlace> out;
  const std::string_view text = text_of(pair, r.source);
  const RecordLayout& layout = record_layout(r.kind);
  const auto fields = a.fields_of(r);
  const auto add = [&](std::uint32_t start, std::uint32_t end) {
    const std::string_view s = span_text(text, start, end);
    const std::string_view t = trim_blanks(s);
    if (t.empty()) return;
    // The trimmed view lies inside `s`, so the pointer difference is the number of leading blanks.
    const auto from = static_cast<std::uint32_t>(start + (t.data() - s.data()));
    out.push_back({from, static_cast<std::uint32_t>(from + t.size())});
  };
  for (std::size_t i = 0; i < fields.size() && i < layout.fields.size(); ++i) {
    if (layout.fields[i].type != FieldType::Text) continue;
    const FieldSpan& f = fields[i];
    if (r.kind != RecordKind::Sign) {
      add(f.start, f.end);
      continue;
    }
    // A sign's text is up to three groups, "(Galleria)(  Sorba  )".
    const std::string_view s = span_text(text, f.start, f.end);
    // A '(' with no ')' after it ends the scan; setting `open` to `close` makes the next search
    // start after the group's ')'.
    for (std::size_t open = s.find('('); open != std::string_view::npos; open = s.find('(', open + 1)) {
      const std::size_t close = s.find(')', open + 1);
      if (close == std::string_view::npos) break;
      add(static_cast<std::uint32_t>(f.start + open + 1), static_cast<std::uint32_t>(f.start + close));
      open = close;
    }
  }
  return out;
}

}  // namespace

// A station uses its first name wherever the cursor stands; a sign uses the group that holds the
// cursor, its end included. Names are matched byte for byte across every record of both sources,
// of any kind. Without include_declaration the whole record under the cursor is left out.
std::optional<std::vector<Location>> references_at(const SourceAt& at, std::size_t offset, bool include_declaration) {
  const Pair& pair = at.pair;
  const Account* a = pair.account();
  if (!a) return std::nullopt;
  const AccountRecord* here = record_at(*a, at.source, offset);
  if (!here) return std::nullopt;
  // The name under the cursor: a station's name wherever the cursor stands on
  // its record, or the sign group the cursor is in.
  std::string name;
  for (const NamePlace& p : names_in(pair, *a, *here)) {
    if (here->kind == RecordKind::Station || (p.start <= offset && offset <= p.end)) {
      name = std::string(span_text(text_of(pair, at.source), p.start, p.end));
      break;
    }
  }
  if (name.empty()) return std::nullopt;
  std::vector<Location> out;
  for (const AccountRecord& r : a->records) {
    const PairFile& f = pair.file(r.source);
    if (!f.text || (!include_declaration && &r == here)) continue;
    for (const NamePlace& p : names_in(pair, *a, r)) {
      if (span_text(text_of(pair, r.source), p.start, p.end) != name) continue;
      out.push_back({f.uri, range_of(*f.text, p.start, p.end, at.encoding)});
    }
  }
  return out;
}

// A diagnostic without a message, without a range, without the hint or without its closing quote
// gives no fix. For "did you mean 'stazione'", the diagnostic's range is replaced with "stazione".
std::vector<CodeAction> did_you_mean_fixes(const CodeActionParams& params) {
  std::vector<CodeAction> out;
  for (const ContextDiagnostic& d : params.diagnostics) {
    if (!d.message || !d.range) continue;
    const std::string& message = *d.message;
    const std::size_t at = message.find(kHintStart);
    if (at == std::string::npos) continue;
    const std::size_t from = at + kHintStart.size();
    const std::size_t to = message.find('\'', from);
    if (to == std::string::npos) continue;
    const std::string replacement = message.substr(from, to - from);
    out.push_back({"Replace with '" + replacement + "'", d.sent, {{{params.uri, {{*d.range, replacement}}}}}});
  }
  return out;
}

namespace {

// The warnings that name a record standing out of its kind's order. A
// station behind the one before it is an error rather (its zone would start
// before the previous zone's end), which the compiler names by its code.
constexpr std::string_view kUnorderedPrefix = "unordered-";

// The ordering diagnostics of one request whose moves are checked.
constexpr std::size_t kMaxMovesChecked = 8;

// A code counts when it starts with kUnorderedPrefix or is the decimal number of
// Status::StationTooClose.
bool names_order(const std::string& code) {
  return code.rfind(kUnorderedPrefix, 0) == 0 || code == std::to_string(static_cast<int>(Status::StationTooClose));
}

// Steps back to just after the previous CR or LF, or to 0.
std::size_t line_start(std::string_view text, std::size_t at) {
  while (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r') --at;
  return at;
}

// One past the line end (its CR, LF or CR LF included) of the line holding `at`.
std::size_t line_after(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
  // For "a\r\nb" and `at` 0 this gives 3, so a CR LF is kept whole with its line.
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  return at;
}

// The line end the text uses: its first one, else CR LF as the built-in sources have.
std::string_view line_end_of(std::string_view text) {
  // For example, "x\ny" gives "\n" and "x\r" gives "\r".
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
  return "\n";
}

// A record's position is its first field, when the compile read it as a number.
std::optional<std::int64_t> position_of(const Account& a, const AccountRecord& r) {
  const auto fields = a.fields_of(r);
  if (fields.empty() || !fields[0].numeric) return std::nullopt;
  return fields[0].number;
}

// True when no record but `self` has a field on the bytes [from, to).
bool lines_hold_only(const Account& a, const AccountRecord& self, std::size_t from, std::size_t to) {
  // A record covers [start, the later of its end and its keyword's end); the test looks only at
  // records of the same source.
  return std::none_of(a.records.begin(), a.records.end(), [&](const AccountRecord& r) {
    return &r != &self && r.source == self.source && r.start < to && std::max(r.end, a.keywords[r.keyword].end) > from;
  });
}

// Counts the report's messages that have this code.
std::size_t count_named(const CompileReport& report, std::string_view name) {
  return static_cast<std::size_t>(std::count_if(report.messages.begin(), report.messages.end(),
                                                 [&](const Message& m) { return m.name == name; }));
}

// A fix that moves the record the warning names (its whole lines) before the
// first record of its kind that stands further along the route. It is offered
// only when the moved text compiles with no more errors than before and with
// fewer warnings of the same name, none of them on the moved record.
std::optional<CodeAction> move_into_place(const SourceAt& at, const ContextDiagnostic& d) {
  const Pair& pair = at.pair;
  const SourceId source = at.source;
  const Account* a = pair.account();
  const PairFile& f = pair.file(source);
  if (!a || !f.text || !d.code || !d.range) return std::nullopt;
  const std::string& name = *d.code;
  if (!names_order(name)) return std::nullopt;
  // The diagnostic's start is mapped from the editor's encoding to a byte offset in the Latin-1
  // text.
  const std::size_t offset = f.text->offset_of(d.range->start, at.encoding);
  const AccountRecord* r = record_at(*a, source, offset);
  if (!r) return std::nullopt;
  const auto position = position_of(*a, *r);
  if (!position) return std::nullopt;
  const AccountRecord* before = nullptr;
  // `before` is the earliest record of the same kind and source that stands earlier in the text
  // but further along the route. With positions 100, 300 and 200 in text order, a warning on the
  // third record picks the second.
  for (const AccountRecord& t : a->records) {
    if (t.source != source || t.kind != r->kind || t.start >= r->start) continue;
    const auto p = position_of(*a, t);
    if (p && *p > *position && (!before || t.start < before->start)) before = &t;
  }
  if (!before) return std::nullopt;
  const std::string& text = f.text->latin1();
  const std::size_t from = line_start(text, r->start);
  const std::size_t to = line_after(text, std::max(r->end, a->keywords[r->keyword].end));
  const std::size_t insert = line_start(text, before->start);
  // The moved lines must hold no other record, and no other record may share the line `before`
  // starts on; otherwise no fix is offered.
  if (!lines_hold_only(*a, *r, from, to) || !lines_hold_only(*a, *before, insert, before->start + 1)) return std::nullopt;
  std::string block = text.substr(from, to - from);
  // A block from the last line with no line end gets the text's own one, so it does not run into
  // the line it is put in front of.
  if (to == text.size() && (block.empty() || (block.back() != '\n' && block.back() != '\r'))) {
    block += line_end_of(text);
  }
  // `before` starts earlier, so `insert` comes before `from`, and the new text is everything
  // before `insert`, then the block, then the lines it jumped over, then the rest.
  const std::string moved = text.substr(0, insert) + block + text.substr(insert, from - insert) + text.substr(to);

  SourceTexts texts = pair.analysis.texts;
  (source == SourceId::Line ? texts.line : texts.train) = moved;
  // Each candidate move costs a full compile of the changed pair, which is why move_fixes caps the
  // count.
  const CompileReport report = analyse(pair.names, std::move(texts), server_analysis_options()).report;
  // The block's span in the moved text, used to see whether the warning still names the moved
  // record.
  const std::size_t moved_from = insert, moved_to = insert + block.size();
  const bool named_again = std::any_of(report.messages.begin(), report.messages.end(), [&](const Message& m) {
    return m.name == name && m.source == source && m.at && *m.at >= moved_from && *m.at < moved_to;
  });
  if (named_again || report.errors > pair.analysis.report.errors ||
      count_named(report, name) >= count_named(pair.analysis.report, name)) {
    return std::nullopt;
  }
  const EditorText& t = *f.text;
  const std::string what(record_layout(r->kind).name);
  // Both edits use offsets of the unedited text, as the editor applies them; the insert comes
  // before the deleted range, so they do not overlap.
  std::vector<TextEdit> edits{{range_of(t, insert, insert, at.encoding), latin1_to_utf8(block)},
                              {range_of(t, from, to, at.encoding), ""}};
  return CodeAction{"Move this " + what + " before the " + what + " at " + line_of(pair, *before), d.sent,
                    {{{f.uri, std::move(edits)}}}};
}

}  // namespace

// Only ordering diagnostics count toward kMaxMovesChecked; the ninth and later ones get no fix.
std::vector<CodeAction> move_fixes(const SourceAt& at, const CodeActionParams& params) {
  std::vector<CodeAction> out;
  std::size_t checked = 0;
  for (const ContextDiagnostic& d : params.diagnostics) {
    if (!d.code || !names_order(*d.code)) continue;
    // Each move is checked by a compile: an editor that sends every diagnostic
    // of the file gets the first few, not a wait of seconds.
    if (++checked > kMaxMovesChecked) break;
    if (auto action = move_into_place(at, d)) out.push_back(std::move(*action));
  }
  return out;
}

// A source with no text gives neither edits nor a refusal.
Formatting format_document(const SourceAt& at) {
  Formatting result;
  const PairFile& f = at.pair.file(at.source);
  if (!f.text) return result;
  // The Latin-1 text holds '?' where such characters stood, so writing it back would lose them.
  if (!f.text->unmappable().empty()) {
    result.refused = "the text holds characters that Latin-1 cannot hold; formatting would lose them";
    return result;
  }
  const std::string& before = f.text->latin1();
  // The formatted text is built from the analysed texts, but compared with the document's text.
  FormatOutcome formatted = format_source(at.pair.names, at.pair.analysis.texts, at.source);
  if (!formatted.refused.empty()) {
    result.refused = std::move(formatted.refused);
  } else if (formatted.text != before) {
    // One edit replaces the whole document; an unchanged text gives no edits.
    result.edits.push_back({range_of(*f.text, 0, before.size(), at.encoding), latin1_to_utf8(formatted.text)});
  }
  return result;
}

}  // namespace scenario::tool::lsp
