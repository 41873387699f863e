// Building JSON text: escaped strings, numbers, objects and arrays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scenario::tool {

// What the bytes given to json_string are. The two forms differ in more than
// the reading of bytes from 0x80 up: each keeps the bytes its readers have
// always been given (dump and diff against golden JSON, the messages' JSON
// lines and SARIF logs), so neither may take the other's escapes.
enum class JsonText {
  // The files' 8-bit code page text, one byte per character: every byte
  // outside printable ASCII becomes its Latin-1 character as \u00XX, except
  // \n, \r and \t, which take their short forms.
  Latin1,
  // UTF-8 text already made fit to show (a message, a file name): bytes from
  // 0x80 up pass through; control characters and DEL become \u00XX, \n, \r
  // and \t included.
  Utf8,
};

// A JSON string literal, quotes included, with '"' and '\\' escaped and the
// other bytes as `as` says.
std::string json_string(std::string_view text, JsonText as = JsonText::Latin1);

// Shortest text that reads back as the same double; non-finite values as null.
std::string json_number(double v);

// One JSON object, its members in the order they are added. Keys are the
// program's own names (letters, digits and '_'), written without escaping.
class JsonObject {
 public:
  JsonObject& raw(std::string_view key, std::string_view json);
  JsonObject& text(std::string_view key, std::string_view value) { return raw(key, json_string(value)); }
  JsonObject& number(std::string_view key, std::int64_t value) { return raw(key, std::to_string(value)); }
  JsonObject& real(std::string_view key, double value) { return raw(key, json_number(value)); }
  JsonObject& boolean(std::string_view key, bool value) { return raw(key, value ? "true" : "false"); }
  std::string str() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

std::string json_array(const std::vector<std::string>& items);

}  // namespace scenario::tool
