// JSON escaping and number formatting.
#include "common/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace scenario::tool {

namespace {

// The short form of a byte that has one in the Latin-1 form, else null.
const char* short_escape(char ch) {
  switch (ch) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
  }
}

bool needs_code_point(unsigned char c, JsonText as) {
  return c < 0x20 || c == 0x7f || (c > 0x7f && as == JsonText::Latin1);
}

}  // namespace

std::string json_string(std::string_view text, JsonText as) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const char* short_form = as == JsonText::Latin1 ? short_escape(ch) : nullptr;
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (short_form != nullptr) {
      out += short_form;
    } else if (needs_code_point(c, as)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  // to_chars without a format writes the shortest text that reads back as the same double.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "null";
  return std::string(buf, end);
}

JsonObject& JsonObject::raw(std::string_view key, std::string_view json) {
  // The comma goes only before the second and later members, so an empty object renders as "{}".
  if (!body_.empty()) body_ += ',';
  body_ += '"';
  body_ += key;
  body_ += "\":";
  body_ += json;
  return *this;
}

// Items are already JSON text and are joined unchanged; an empty vector gives "[]".
std::string json_array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ",";
    out += items[i];
  }
  return out + "]";
}

}  // namespace scenario::tool
