// The three driver documents: card layout and values, notice, notes, files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "content/golden_test_support.h"
#include "content/place_names.h"
#include "content/text_writer.h"
#include "content/writers.h"
#include "temp_dir.h"

namespace scenario {
namespace {

// `b` gives n blanks and `r` gives n copies of `c`. Both are used to build expected cells and
// rules.
std::string b(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string r(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

// The lines as they reach the file: split at CR LF; every line must end in it.
std::vector<std::string> written_lines(const std::vector<std::string>& entries) {
  const std::string text = render_lines(entries);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // After the last CR LF, `start` reaches the text's end and the loop stops. Text left without a
  // CR LF fails the test and is dropped, and empty text gives no lines.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end with CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  // A string of only blanks, or an empty one, trims to empty. Only spaces are removed.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// N bars give N+1 parts, with the empty parts before a leading bar and after a trailing bar kept.
// For example, " |a|" splits into " ", "a" and "".
std::vector<std::string> split_bars(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
    parts.push_back(line.substr(start, bar - start));
  }
  parts.push_back(line.substr(start));
  return parts;
}

std::string read_bytes(const std::filesystem::path& p) {
  // The file is opened in binary so that CR LF reaches the comparison unchanged. A missing file
  // reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string card_tunnel() {
  // The first tunnel whose sign position is the card's is taken. Empty means none, which the
  // tunnel test asserts against.
  for (const auto& t : names::kTunnels) {
    if (t.sign_position == names::kCardTunnelSign) return std::string(t.name);
  }
  return {};
}

// A fresh directory under the system's temporary directory, removed afterwards.
class DocumentFiles : public ::testing::Test {
 protected:
  test_support::TempDir temp_{"documents_test"};
  // `dir_` is declared after `temp_`, so it is initialised from a directory that already exists.
  std::filesystem::path dir_ = temp_.path();
};

// ---------------------------------------------------------------- the card

TEST(Card, HasFortyTwoLinesOfTheGivenLengths) {
  const int lengths[42] = {82, 83, 83, 83, 83, 56, 64, 57, 57, 0,  82, 83, 83, 83,
                           83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83,
                           83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 0,  0,  64};
  const auto lines = written_lines(righe_scheda());
  ASSERT_EQ(lines.size(), 42u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(static_cast<int>(lines[i].size()), lengths[i]) << "line " << i;
  }
  EXPECT_TRUE(lines[9].empty());
  EXPECT_TRUE(lines[39].empty());
  EXPECT_TRUE(lines[40].empty());
  EXPECT_TRUE(lines[6].ends_with(std::string(1, '|').append(7, ' '))) << "[" << lines[6] << "]";
}

// Every byte of the card, against the golden file; the tests around it hold
// its layout and its agreement with the train source and the place names.
TEST(Card, TextIsTheGoldenFile) { EXPECT_TRUE(golden::matches("scheda_treno.txt", render_lines(righe_scheda()))); }

// The three slots of a time cell, read back by where each time ends:
// arrival at character 6, passing at 11, departure at 15; '+' just after.
struct Slots {
  std::string arrival, passing, departure;
};

Slots read_slots(const std::string& cell) {
  Slots s;
  std::size_t i = 0;
  while (i < cell.size()) {
    if (cell[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < cell.size() && cell[j] != ' ' && cell[j] != '+') ++j;
    // `j` is the 0-based index just past the last digit, which is the digit's 1-based position.
    // For the cell " 10.15", the time runs from index 1 to 6, so it ends at 6 and is the arrival.
    const std::size_t end = j;  // 1-based position of the last digit
    std::string t = cell.substr(i, j - i);
    if (j < cell.size() && cell[j] == '+') {
      t += '+';
      ++j;
    }
    if (end == 6) s.arrival = t;
    else if (end == 11) s.passing = t;
    else if (end == 15) s.departure = t;
    else ADD_FAILURE() << "time \"" << t << "\" ends at character " << end;
    i = j;
  }
  return s;
}

bool is_separator(const std::string& line) {
  // The dash runs have the seven cell widths checked in the table test (5, 5, 10, 5, 28, 16, 5),
  // each closed by a bar.
  return line == " |" + r(5, '-') + "|" + r(5, '-') + "|" + r(10, '-') + "|" + r(5, '-') + "|" + r(28, '-') + "|" +
                     r(16, '-') + "|" + r(5, '-') + "|";
}

// A speed stands with its last digit at the fourth character of its cell.
bool speed_cell(const std::string& cell) {
  // Leading blanks, an optional 2 or 3 digits, then exactly one blank; with a width of 5, that
  // puts the last digit at the 4th character. An all-blank cell also matches.
  static const std::regex form(R"( *([0-9]{2,3})? )");
  return cell.size() == 5 && std::regex_match(cell, form);
}

// Every table row between the heading and the closing rule is a separator or
// holds its values in fixed columns: speeds and chainage right-aligned, the
// place after one blank, each time in its slot, the other cells blank.
TEST(Card, TableRowsKeepTheirColumns) {
  // One to three digits, a dot, three digits, then two blanks, with leading blanks for right
  // alignment. The width of 10 is checked separately.
  static const std::regex chainage(R"( *[0-9]{1,3}\.[0-9]{3}  )");
  const auto lines = written_lines(righe_scheda());
  ASSERT_EQ(lines.size(), 42u);
  int values = 0;
  for (std::size_t i = 14; i <= 37; ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + ": " + lines[i]);
    if (is_separator(lines[i])) continue;
    ++values;
    const auto cells = split_bars(lines[i]);
    // The leading " " before the first bar, seven cells, and the empty text after the closing bar.
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0], " ");
    EXPECT_EQ(cells[8], "");
    const std::size_t widths[] = {5, 5, 10, 5, 28, 16, 5};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(cells[k + 1].size(), widths[k]) << "cell " << k + 1;
    EXPECT_TRUE(speed_cell(cells[1])) << "'" << cells[1] << "'";
    EXPECT_TRUE(speed_cell(cells[2])) << "'" << cells[2] << "'";
    EXPECT_TRUE(std::regex_match(cells[3], chainage)) << "'" << cells[3] << "'";
    EXPECT_EQ(cells[4], b(5));
    ASSERT_GE(cells[5].size(), 2u);
    EXPECT_EQ(cells[5][0], ' ');
    EXPECT_NE(cells[5][1], ' ') << "place text starts right after one blank";
    const Slots slots = read_slots(cells[6]);
    // A row must fill at least one of the three time slots.
    EXPECT_FALSE(slots.arrival.empty() && slots.passing.empty() && slots.departure.empty());
    EXPECT_EQ(cells[7], b(5));
  }
  EXPECT_EQ(values, 22);
}

struct CardEntry {
  std::string place;
  Slots times;
};

// The table rows other than the separators, top to bottom.
std::vector<CardEntry> card_entries() {
  std::vector<CardEntry> entries;
  const auto lines = written_lines(righe_scheda());
  for (std::size_t i = 14; i <= 37 && i < lines.size(); ++i) {
    const auto cells = split_bars(lines[i]);
    // Separator rows have dashes at the start of the place cell, while value rows start it with a
    // blank, so `find('-') != 0` keeps only the latter.
    if (cells.size() == 9 && cells[5].find('-') != 0) entries.push_back({trim(cells[5]), read_slots(cells[6])});
  }
  return entries;
}

std::vector<std::string> card_places() {
  std::vector<std::string> places;
  for (const auto& e : card_entries()) places.push_back(e.place);
  return places;
}

std::vector<std::string> split_commas(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Fields keep their blanks. std::stoi later skips the leading ones.
  for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Each name must be a whole place cell, later than the one before it.
void expect_in_order(const std::vector<std::string>& places, const std::vector<std::string>& wanted) {
  // Each search starts just after the previous match, so a name must appear later than the one
  // before it. A repeated name needs a second, later cell.
  auto from = places.begin();
  for (const auto& w : wanted) {
    const auto it = std::find(from, places.end(), w);
    ASSERT_NE(it, places.end()) << "\"" << w << "\" missing from the card or out of order";
    from = it + 1;
  }
}

TEST(Card, NamesTheCardTunnelAtItsEntranceThenItsExit) {
  const std::string tunnel = card_tunnel();
  ASSERT_FALSE(tunnel.empty());
  expect_in_order(card_places(), {"Imbocco gall. " + tunnel, "Uscita gall. " + tunnel});
}

TEST(Card, ListsEveryStationInRouteOrderInItsCardForm) {
  std::vector<std::string> wanted;
  for (const auto& s : names::kStations) {
    // The place cell is 28 wide and opens with one blank, which leaves 27 characters for the name.
    EXPECT_LE(s.card.size(), 27u) << s.card;
    wanted.emplace_back(s.card);
  }
  expect_in_order(card_places(), wanted);
}

// Names in order; and where the train source sets a clock time, the card
// prints it as the departure (at the last station as the arrival).
TEST(Card, StationsAndTimesAgreeWithTheTrainSource) {
  const auto card = card_entries();
  std::vector<std::string> wanted;
  for (const auto& line : written_lines(righe_treno())) {
    // `rfind` from position 0 tests whether the line starts with "stazione".
    if (line.rfind("stazione", 0) != 0) continue;
    const std::string source = line.substr(line.rfind(", ") + 2);
    const auto it = std::find_if(names::kStations.begin(), names::kStations.end(),
                                 [&](const auto& s) { return s.source == source; });
    ASSERT_NE(it, names::kStations.end()) << "unknown station in the train source: " << source;
    wanted.emplace_back(it->card);

    const auto f = split_commas(line);
    // A station record has 18 fields, with the hour at 14 and the minute at 15. For example, h=8
    // and m=7 print as "8.07", and 0 with 0 means no clock time, so the row is skipped.
    ASSERT_EQ(f.size(), 18u) << line;
    const int h = std::stoi(f[14]), m = std::stoi(f[15]);
    if (h == 0 && m == 0) continue;
    char want[16];
    std::snprintf(want, sizeof want, "%d.%02d", h, m);
    const auto row = std::find_if(card.begin(), card.end(), [&](const auto& e) { return e.place == it->card; });
    ASSERT_NE(row, card.end()) << it->card;
    // The last station is found by comparing addresses, not names.
    const bool last = &*it == &names::kStations.back();
    EXPECT_EQ(last ? row->times.arrival : row->times.departure, want) << it->card;
  }
  EXPECT_EQ(wanted.size(), names::kStations.size());
  expect_in_order(card_places(), wanted);
}

TEST_F(DocumentFiles, CardTextIgnoresTheScenarioNamesWhichOnlyNameTheFile) {
  const ScenarioNames a{"Castrovelde_Ardis", "R31708"};
  const ScenarioNames other{"Altra_Linea", "X123"};
  // Both writes go to the same folder under different names. The text must match byte for byte,
  // and only the file name changes.
  dati_scheda(dir_, a);
  dati_scheda(dir_, other);
  EXPECT_EQ(scheda_file(dir_, a).filename(), "Castrovelde_Ardis_R31708_scheda_treno.txt");
  EXPECT_EQ(scheda_file(dir_, other).filename(), "Altra_Linea_X123_scheda_treno.txt");
  const std::string first = read_bytes(scheda_file(dir_, a));
  EXPECT_EQ(first, render_lines(righe_scheda()));
  EXPECT_EQ(read_bytes(scheda_file(dir_, other)), first);
}

// ------------------------------------------------- slow orders and notes

TEST(SlowOrderNotice, FourEmptyLinesThenNoSlowOrder) {
  const auto lines = written_lines(righe_rallentamenti());
  ASSERT_EQ(lines.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(lines[static_cast<std::size_t>(i)].empty()) << "line " << i;
  // 25 blanks before the 20 characters of the text make the 45 checked next.
  EXPECT_EQ(lines[4], b(25) + "NESSUNA PRESCRIZIONE");
  EXPECT_EQ(lines[4].size(), 45u);
}

TEST(Notes, HeadingRemarksAndCreditsInTheirPlaces) {
  const auto lines = written_lines(righe_note());
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], b(14) + "Treno 31708 sul percorso Castrovelde - Ardis");
  EXPECT_TRUE(lines[1].empty());
  EXPECT_EQ(lines[2], " Note sullo scenario:");
  EXPECT_TRUE(lines[3].empty());
  EXPECT_EQ(lines[24], " - Il percorso di questo treno e' privo di particolari situazioni 'difficili'.");
  EXPECT_TRUE(lines[25].empty());
  // Each remark opens with " - "; its further lines keep the text aligned.
  const int remark_starts[] = {4, 7, 10, 14, 16, 20, 24};
  for (int i = 4; i <= 24; ++i) {
    const auto& l = lines[static_cast<std::size_t>(i)];
    const bool opens = std::find(std::begin(remark_starts), std::end(remark_starts), i) != std::end(remark_starts);
    ASSERT_GT(l.size(), 3u) << "line " << i;
    EXPECT_EQ(l.substr(0, 3), opens ? " - " : "   ") << "line " << i;
    EXPECT_NE(l[3], ' ') << "line " << i;
  }
  for (int i : {26, 27}) {
    const auto& l = lines[static_cast<std::size_t>(i)];
    ASSERT_GT(l.size(), 1u);
    EXPECT_EQ(l[0], ' ');
    EXPECT_NE(l[1], ' ');
  }
}

TEST(Notes, EveryLineFitsSeventyEightPlainAsciiCharacters) {
  for (const auto& l : written_lines(righe_note())) {
    EXPECT_LE(l.size(), 78u) << l;
    for (char c : l) {
      const auto u = static_cast<unsigned char>(c);
      // Only bytes 0x20 to 0x7E pass, so tabs, CR and any byte above 0x7E fail.
      EXPECT_TRUE(u >= 0x20 && u < 0x7f) << "byte " << int(u) << " in: " << l;
    }
  }
}

TEST(Notes, HaltRemarkNamesTheThirdStation) {
  const auto lines = written_lines(righe_note());
  ASSERT_EQ(lines.size(), 28u);
  std::string remark = lines[14] + lines[15];
  std::string halt(names::kStations[2].source);
  std::transform(remark.begin(), remark.end(), remark.begin(), [](unsigned char c) { return std::toupper(c); });
  EXPECT_NE(remark.find(halt), std::string::npos) << remark;
}

// ------------------------------------------------------- all three files

struct DocumentCase {
  const char* name;
  std::vector<std::string> (*righe)();
  void (*write)(const std::filesystem::path&, const ScenarioNames&);
  std::filesystem::path (*file)(const std::filesystem::path&, const ScenarioNames&);
  std::size_t lines;
};

// `lines` counts the written lines. `righe` returns one more entry, the terminator.
const DocumentCase kDocuments[] = {
    {"scheda", righe_scheda, dati_scheda, scheda_file, 42},
    {"rallentamenti", righe_rallentamenti, dati_rallentamenti, rallentamenti_file, 5},
    {"note", righe_note, dati_note, note_file, 28},
};

TEST(Documents, ListEndsWithTheTerminatorWhichIsNeverWritten) {
  for (const auto& d : kDocuments) {
    SCOPED_TRACE(d.name);
    const auto entries = d.righe();
    ASSERT_EQ(entries.size(), d.lines + 1);
    EXPECT_EQ(entries.back(), kTerminator);
    // The terminator ends the list but never appears in the rendered text.
    EXPECT_EQ(render_lines(entries).find(kTerminator), std::string::npos);
  }
}

TEST_F(DocumentFiles, WritingTwiceOrOverAnOldFileLeavesTheContentOnce) {
  const ScenarioNames n{"Castrovelde_Ardis", "R31708"};
  for (const auto& d : kDocuments) {
    SCOPED_TRACE(d.name);
    const auto path = d.file(dir_, n);
    // The leftover is longer than any document, so the check fails if writing leaves its tail
    // behind instead of replacing the file.
    std::ofstream(path, std::ios::binary) << std::string(5000, 'x');  // a longer leftover
    d.write(dir_, n);
    const std::string once = read_bytes(path);
    d.write(dir_, n);
    const std::string twice = read_bytes(path);
    EXPECT_EQ(twice, once);
    EXPECT_EQ(twice, render_lines(d.righe()));
    // The counts of LF, CR and CR LF pairs all equal the line count, so there is no lone CR or LF.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), '\n'), static_cast<long>(d.lines));
    EXPECT_EQ(std::count(twice.begin(), twice.end(), '\r'), static_cast<long>(d.lines));
    std::size_t pairs = 0;
    // Each search resumes two bytes on, so pairs are counted without overlap.
    for (std::size_t at = twice.find("\r\n"); at != std::string::npos; at = twice.find("\r\n", at + 2)) ++pairs;
    EXPECT_EQ(pairs, d.lines);
    EXPECT_EQ(twice.substr(twice.size() - 2), "\r\n");
  }
}

}  // namespace
}  // namespace scenario
