// The fixed-width lines of the train source, as the built-in source and the decompiled one write them.
#include "content/train_columns.h"

namespace scenario {

std::string colonne(std::string_view keyword, std::span<const std::int32_t> values,
                    std::span<const std::size_t> widths) {
  std::string line(keyword);
  line += ',';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ',';
    const std::string number = std::to_string(values[i]);
    if (number.size() < widths[i]) line.append(widths[i] - number.size(), ' ');
    line += number;
  }
  return line;
}

}  // namespace scenario
