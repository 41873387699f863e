// Column formatting: the alignment byte for byte, and the refusals when the compiled files cannot be shown unchanged.
#include "sources/format.h"

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "content/text_writer.h"
#include "content/writers.h"
#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using testing::builtin_names;
using testing::replaced;

struct AlignCase {
  std::string name;
  std::string text;
  std::string expected;
};

class AlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTest, AlignsNumbersAndKeepsEveryOtherByte) {
  EXPECT_EQ(aligned(GetParam().text), GetParam().expected);
  EXPECT_EQ(aligned(GetParam().expected), GetParam().expected) << "aligned text is aligned already";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AlignTest,
    ::testing::Values(
        AlignCase{"CrLfKept", "velocita,24600,40\r\nvelocita,0,80\r\n", "velocita, 24600, 40\r\nvelocita,     0, 80\r\n"},
        AlignCase{"LfKept", "velocita,24600,40\nvelocita,0,80\n", "velocita, 24600, 40\nvelocita,     0, 80\n"},
        AlignCase{"LoneCrKept", "velocita,24600,40\rvelocita,0,80\r", "velocita, 24600, 40\rvelocita,     0, 80\r"},
        AlignCase{"MixedEndsKeptLineByLine", "a,1\r\na,22\na,333\r", "a,   1\r\na,  22\na, 333\r"},
        AlignCase{"NoLineEndAtTheEnd", "a,1\na,22", "a,  1\na, 22"},
        AlignCase{"Empty", "", ""},
        // Text fields are kept as written, Latin-1 bytes and blanks included.
        AlignCase{"LatinOneTextKept", "stazione,0, \xCCMOLA  \r\nstazione,4900,PIANO\r\n",
                  "stazione,    0, \xCCMOLA  \r\nstazione, 4900,PIANO\r\n"},
        // A column's width comes from its numbers only, not from a text in it.
        AlignCase{"WidthFromNumbersOnly", "s,5,ROMANA\ns,12,7\n", "s,  5,ROMANA\ns, 12, 7\n"},
        AlignCase{"SignsCountInTheWidth", "a,-5\na,+10\n", "a,  -5\na, +10\n"},
        AlignCase{"KeywordCaseDoesNotBreakARun", "V,1\nv,100\n", "V,   1\nv, 100\n"},
        AlignCase{"OtherKeywordOrFieldCountStartsANewRun", "a,1\na,100\nb,1\na,1,2\n", "a,   1\na, 100\nb, 1\na, 1, 2\n"},
        // A comment line stands alone: the compiler may read fields after its
        // first one, so its numbers are spaced, but it joins no run.
        AlignCase{"CommentsHeadersAndBlankLinesStandAlone", "-- a,1\n[treno]\n\nv,1\n-- v,1000\nv,100\n",
                  "-- a, 1\n[treno]\n\nv, 1\n-- v, 1000\nv, 100\n"}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

SourceTexts builtin_texts() {
  SourceTexts texts;
  texts.line_file = "line.txt";
  texts.train_file = "train.txt";
  texts.line = render_lines(righe_linea());
  texts.train = render_lines(righe_treno());
  return texts;
}

TEST(FormatSourceTest, AlignsTheTrainSourceAndItCompilesToTheSameFiles) {
  SourceTexts texts = builtin_texts();
  texts.train = replaced(*texts.train, "velocita,   24600,    40", "velocita,24600,40   ");
  const FormatOutcome out = format_source(builtin_names(), texts, SourceId::Train);
  ASSERT_EQ(out.refused, "");
  EXPECT_NE(out.text.find("velocita, 24600, 40\r\n"), std::string::npos);
  EXPECT_NE(out.text.find("velocita,     0, 80\r\n"), std::string::npos);
  SourceTexts formatted = texts;
  formatted.train = out.text;
  const Analysis before = analyse(builtin_names(), texts, {});
  const Analysis after = analyse(builtin_names(), formatted, {});
  ASSERT_TRUE(before.files && after.files);
  EXPECT_EQ(after.files->sim, before.files->sim);
  EXPECT_EQ(after.files->dat, before.files->dat);
  EXPECT_EQ(after.files->linea, before.files->linea);
}

TEST(FormatSourceTest, AnAlignedSourceComesBackAsItWas) {
  const SourceTexts texts = builtin_texts();
  const FormatOutcome out = format_source(builtin_names(), texts, SourceId::Line);
  EXPECT_EQ(out.refused, "");
  EXPECT_EQ(out.text, aligned(*texts.line));
}

struct RefusalCase {
  std::string name;
  SourceId broken;  // the source edited
  SourceId which;   // the source formatted
  std::string old_text;
  std::string new_text;
  std::string refusal;  // a part of the reason given
};

class FormatRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each case also misaligns a record, so that only the refusal keeps the text as it was.
TEST_P(FormatRefusalTest, LeavesTheTextAsItWasAndSaysWhy) {
  SourceTexts texts = builtin_texts();
  std::string& broken = GetParam().broken == SourceId::Line ? *texts.line : *texts.train;
  broken = replaced(broken, GetParam().old_text, GetParam().new_text);
  const bool line = GetParam().which == SourceId::Line;
  std::string& text = line ? *texts.line : *texts.train;
  text = replaced(text, line ? "curvas4,  250,  400" : "velocita,   24600,    40", line ? "curvas4,250,400" : "velocita,24600,40");
  const std::string before = text;
  const FormatOutcome out = format_source(builtin_names(), texts, GetParam().which);
  EXPECT_NE(out.refused.find(GetParam().refusal), std::string::npos) << out.refused;
  EXPECT_EQ(out.text, before);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, FormatRefusalTest,
    ::testing::Values(
        // The route length is no number: the compiler stops, there are no files to compare.
        RefusalCase{"NoFiles", SourceId::Line, SourceId::Train, "lunghezza percorso,    96000", "lunghezza percorso,    96000x",
                    "do not compile to files"},
        // A misspelt keyword is an error, yet the files are written.
        RefusalCase{"ErrorInTheText", SourceId::Train, SourceId::Train, "stazione,    4900", "stazzione,    4900", "have errors"},
        RefusalCase{"ErrorInThePartner", SourceId::Train, SourceId::Line, "stazione,    4900", "stazzione,    4900", "have errors"},
        // A station named with digits keeps its trailing blanks in the files; aligning would drop them.
        RefusalCase{"FilesWouldChange", SourceId::Train, SourceId::Train, "MONTEFERRO", "12  ", "would change the compiled files"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(FormatSourceTest, AMissingSourceIsRefused) {
  SourceTexts texts = builtin_texts();
  texts.train.reset();
  EXPECT_NE(format_source(builtin_names(), texts, SourceId::Train).refused, "");
}

}  // namespace
}  // namespace scenario::tool
