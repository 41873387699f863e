// Documents in and out of the session, the pairs they are found in, the bytes on disk, and compiling a pair when it is asked for.
#include "lsp/session.h"

#include <algorithm>
#include <system_error>

#include "analysis/message_sink.h"
#include "analysis/text_checks.h"
#include "common/binary_files.h"
#include "common/cli.h"
#include "common/source_dir.h"
#include "lsp/protocol.h"
#include "model/source_files.h"
#include "platform/failure.h"

namespace scenario::tool::lsp {

AnalysisOptions server_analysis_options() {
  return AnalysisOptions{.plan = PlanBytes::Skipped, .max_per_name = kDefaultMaxDiagnostics};
}

namespace {

// The file's bytes when it can be read. The server shows what the editor
// holds; a file on disk that cannot be read is, for it, no file, and must not
// end the session.
std::optional<std::string> readable_bytes(const std::filesystem::path& file) {
  try {
    return read_if_present(file);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// The file's bytes on disk as the editor would show them, if it is there.
std::optional<EditorText> disk_text(const std::filesystem::path& file) {
  if (auto bytes = readable_bytes(file)) return EditorText(latin1_to_utf8(*bytes));
  return std::nullopt;
}

// The text checks of a file on disk that holds UTF-8 which the editor decoded:
// the editor's Latin-1 text has one byte per character, so the checks of the
// compile cannot see the sequences that the simulator would show as two or
// more characters. Their offsets are moved to the editor's text. A file whose
// bytes are neither the editor's text nor its Latin-1 bytes has changes not
// saved yet, and is not checked.
std::vector<Message> disk_checks(SourceId source, const std::filesystem::path& path, const EditorText& text) {
  const std::optional<std::string> bytes = readable_bytes(path);
  if (!bytes || *bytes == text.latin1() || *bytes != text.utf8()) return {};
  SourceTexts texts;
  texts.line_file = texts.train_file = path.string();
  (source == SourceId::Train ? texts.train : texts.line) = *bytes;
  const WarningSettings settings;
  MessageSink sink(settings, server_analysis_options().max_per_name);
  text_warnings(texts, sink);
  std::vector<Message> out = sink.take_sorted();
  for (Message& m : out) {
    if (!m.at) continue;
    const std::size_t end = std::min(*m.at, bytes->size());
    m.at = static_cast<std::size_t>(std::count_if(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(end),
                                                  [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }
  return out;
}

// Compiles a pair from its current texts, once after each change.
const Pair& compiled(Pair& pair) {
  if (!pair.dirty) return pair;
  SourceTexts texts;
  texts.line_file = pair.line.path.string();
  texts.train_file = pair.train.path.string();
  if (pair.line.text) texts.line = pair.line.text->latin1();
  if (pair.train.text) texts.train = pair.train.text->latin1();
  // The one place a pair's compile options are made: what the pair keeps
  // between its compiles is handed to analyse() here.
  AnalysisOptions options = server_analysis_options();
  options.line_stage = &pair.line_stage;
  pair.analysis = analyse(pair.names, std::move(texts), options);
  pair.dirty = false;
  return pair;
}

}  // namespace

void Session::open(const std::string& uri, std::string utf8, std::int64_t version) {
  Document d;
  d.uri = uri;
  d.path = path_of_uri(uri).value_or(std::filesystem::path{});
  d.text = EditorText(std::move(utf8));
  d.version = version;
  documents_[uri] = std::move(d);
  attach(uri);
  read_disk_checks(uri);
}

bool Session::change(const std::string& uri, std::optional<std::string> utf8) {
  auto it = documents_.find(uri);
  if (it == documents_.end()) return false;
  if (utf8) it->second.text = EditorText(std::move(*utf8));
  attach(uri);
  return true;
}

void Session::close(const std::string& uri) {
  documents_.erase(uri);
  lone_fault_.erase(uri);
  auto key = pair_key_.find(uri);
  if (key == pair_key_.end()) {
    changed_.push_back(uri);
    return;
  }
  const std::string pair_key = key->second;
  Pair& pair = *pairs_.at(pair_key);
  pair_key_.erase(key);
  PairFile& f = pair.file(pair.source_of(uri));
  f.open = false;
  if (!pair.line.open && !pair.train.open) {
    // Neither source is open: clear both files' diagnostics and forget the pair.
    for (const PairFile* p : {&pair.line, &pair.train}) changed_.push_back(p->uri);
    pairs_.erase(pair_key);
    return;
  }
  f.disk_messages.clear();
  f.text = disk_text(f.path);
  pair.dirty = true;
  changed_.push_back(pair_key);
}

void Session::saved(const std::string& uri) {
  read_disk_checks(uri);
  auto key = pair_key_.find(uri);
  if (key == pair_key_.end()) return;
  Pair& pair = *pairs_.at(key->second);
  for (PairFile* f : {&pair.line, &pair.train}) {
    if (!f->open) f->text = disk_text(f->path);
  }
  pair.dirty = true;
  changed_.push_back(key->second);
}

const Document* Session::document(const std::string& uri) const {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second;
}

const Pair* Session::pair_of(const std::string& uri) {
  auto key = pair_key_.find(uri);
  if (key == pair_key_.end()) return nullptr;
  return &compiled(*pairs_.at(key->second));
}

std::vector<std::string> Session::take_changed() {
  std::vector<std::string> keys;
  keys.swap(changed_);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

const Pair* Session::pair_at(const std::string& key) {
  auto p = pairs_.find(key);
  return p == pairs_.end() ? nullptr : &compiled(*p->second);
}

const std::string* Session::lone_fault(const std::string& uri) const {
  auto f = lone_fault_.find(uri);
  return f == lone_fault_.end() ? nullptr : &f->second;
}

void Session::read_disk_checks(const std::string& uri) {
  auto key = pair_key_.find(uri);
  if (key == pair_key_.end()) return;
  Pair& pair = *pairs_.at(key->second);
  const SourceId source = pair.train.uri == uri ? SourceId::Train : SourceId::Line;
  PairFile& f = pair.file(source);
  f.disk_messages = disk_checks(source, f.path, documents_.at(uri).text);
}

// Puts an open document's text into its pair, finding the pair on its first
// text; a document that names no pair keeps the reason as its fault.
void Session::attach(const std::string& uri) {
  const Document& d = documents_.at(uri);
  if (auto key = pair_key_.find(uri); key != pair_key_.end()) {
    Pair& pair = *pairs_.at(key->second);
    pair.file(pair.source_of(uri)).text = d.text;
    pair.dirty = true;
    changed_.push_back(key->second);
    return;
  }
  SourceSelection chosen;
  try {
    if (d.path.empty()) throw Failure("'" + uri + "' is not a file: only file URIs name sources");
    chosen = select_sources(d.path, "", "");
  } catch (const Failure& f) {
    lone_fault_[uri] = f.what();
    changed_.push_back(uri);
    return;
  }
  lone_fault_.erase(uri);
  const std::string key = line_source_file(chosen.dir, chosen.names).string();
  auto& slot = pairs_[key];
  if (!slot) {
    slot = std::make_unique<Pair>();
    slot->dir = chosen.dir;
    slot->names = chosen.names;
    slot->line.path = line_source_file(chosen.dir, chosen.names);
    slot->train.path = train_source_file(chosen.dir, chosen.names);
    for (PairFile* f : {&slot->line, &slot->train}) {
      f->uri = uri_of_path(f->path);
      f->text = disk_text(f->path);
    }
  }
  Pair& pair = *slot;
  PairFile& f = d.path.filename() == pair.train.path.filename() ? pair.train : pair.line;
  f.uri = uri;
  f.open = true;
  f.text = d.text;
  pair.dirty = true;
  pair_key_[uri] = key;
  changed_.push_back(key);
}

}  // namespace scenario::tool::lsp
