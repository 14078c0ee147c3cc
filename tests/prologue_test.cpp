/*
 * Checks the DXF prologue that the writer puts before a drawing's entities. Each helper opens a
 * DxfWriter in memory, writes either the HEADER and TABLES sections or the whole prologue for one
 * tile's extents and one layer naming style, closes it, and returns the text. The tests then split
 * that text into DXF lines and check line counts, where sections begin and end, exact byte sizes,
 * whole group sequences, and that the two naming styles differ only in layer names. The full
 * prologue must begin with exactly the text of the header and tables.
 */
#include "dxf/prologue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace zondar {
namespace {

// Expected line counts of the HEADER and TABLES sections, each counted from its "  0"/"SECTION"
// pair through its closing "ENDSEC" line.
constexpr std::size_t kHeaderLines = 94;
constexpr std::size_t kTablesLines = 828;

struct Extents {
    ExtentPoint min;
    ExtentPoint max;
};

// A 1:2500 tile covers one kilometre square from its origin.
const Extents kTile2500{{400000, 100000}, {401000, 101000}};

// The limits of a tile's drawing are its extents.
DrawingExtents OfTile(const Extents& extents) {
    // Both the extents and the limits are set to the tile's two corners.
    return {extents.min, extents.max, extents.min, extents.max};
}

LayerNaming NamingOf(bool standardNaming) {
    return standardNaming ? LayerNaming::Standard : LayerNaming::Descriptive;
}

std::string HeaderAndTables(bool standardNaming, const Extents& extents) {
    // The helper opens the writer in memory, writes, closes, and only then reads the contents.
    DxfWriter out;
    out.OpenInMemory();
    WriteHeaderAndTables(out, OfTile(extents), NamingOf(standardNaming));
    out.Close();
    return out.Contents();
}

std::vector<std::string> Lines(const std::string& text) { return test::DxfLines(text); }

// The 1-based line number at which `wanted` appears as consecutive lines, or 0.
std::size_t FindSequence(const std::vector<std::string>& lines,
                         const std::vector<std::string>& wanted, std::size_t from = 1) {
    // Starts at index from - 1 and stops once fewer than wanted.size() lines remain. A match at
    // index i is reported as line i + 1, so 0 can only ever mean "not found".
    for (std::size_t i = from - 1; i + wanted.size() <= lines.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < wanted.size() && match; ++k) match = lines[i + k] == wanted[k];
        if (match) return i + 1;
    }
    return 0;
}

TEST(Prologue, HeaderAndTablesHaveTheirLineCountsAndSectionBounds) {
    std::vector<std::string> lines = Lines(HeaderAndTables(true, kTile2500));
    ASSERT_EQ(lines.size(), kHeaderLines + kTablesLines);
    EXPECT_EQ(FindSequence(lines, {"  0", "SECTION", "  2", "HEADER"}), 1u);
    EXPECT_EQ(FindSequence(lines, {"  0", "ENDSEC"}), kHeaderLines - 1);
    EXPECT_EQ(FindSequence(lines, {"  0", "SECTION", "  2", "TABLES"}), kHeaderLines + 1);
    EXPECT_EQ(FindSequence(lines, {"  0", "ENDSEC"}, kHeaderLines + 1),
              kHeaderLines + kTablesLines - 1);
}

TEST(Prologue, VariantsDifferOnlyInTheLayerNames) {
    std::vector<std::string> standard = Lines(HeaderAndTables(true, kTile2500));
    std::vector<std::string> descriptive = Lines(HeaderAndTables(false, kTile2500));
    ASSERT_EQ(standard.size(), descriptive.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < standard.size(); ++i) {
        if (standard[i] != descriptive[i]) differing.push_back(i + 1);
    }
    std::vector<std::size_t> layerNameLines;
    for (std::size_t n = 1; n <= 69; ++n) layerNameLines.push_back(184 + 10 * (n - 1));
    EXPECT_EQ(differing, layerNameLines);
    EXPECT_EQ(standard[183], "G8010001");
    EXPECT_EQ(descriptive[183], "Building_outline");
    EXPECT_EQ(standard[863], "G8011212");
    EXPECT_EQ(descriptive[863], "Rock_Ridge_Line");
}

struct ByteCase {
    bool standardNaming;
    Extents extents;
    // Splits each case's size into a part that depends on the extents and a part that is the same
    // for any tile. A naming style changes only the fixed part.
    std::size_t valueBytes;  // the eight extents and limits values as written
    std::size_t bytes;       // HEADER and TABLES without those values
};

// Shown in the test list and in failures instead of the case's raw bytes.
void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << (c.standardNaming ? "standard" : "descriptive") << " names, extents "
        << static_cast<long long>(c.extents.min.x) << "," << static_cast<long long>(c.extents.min.y)
        << " to " << static_cast<long long>(c.extents.max.x) << ","
        << static_cast<long long>(c.extents.max.y);
}

class PrologueBytes : public testing::TestWithParam<ByteCase> {};

// Names each case after its naming style and its extents in whole metres.
std::string ByteCaseName(const testing::TestParamInfo<ByteCase>& info) {
    const ByteCase& c = info.param;
    // Truncates each coordinate to whole metres, so kTile2500 in standard naming is named
    // Standard_400000_100000_401000_101000.
    auto metres = [](long double value) { return std::to_string(static_cast<long long>(value)); };
    return std::string(c.standardNaming ? "Standard" : "Descriptive") + "_" +
           metres(c.extents.min.x) + "_" + metres(c.extents.min.y) + "_" + metres(c.extents.max.x) +
           "_" + metres(c.extents.max.y);
}

TEST_P(PrologueBytes, AreTheFixedTextPlusTheExtentsValues) {
    const ByteCase& c = GetParam();
    std::string text = HeaderAndTables(c.standardNaming, c.extents);
    EXPECT_EQ(text.size(), c.bytes + c.valueBytes);
    // Finds the first "ENDSEC\r\n", which closes HEADER, and adds 8, the length of that marker.
    // This gives the header's byte length: 585 fixed bytes plus the extent values.
    std::size_t headerEnd = text.find("ENDSEC\r\n") + 8;
    EXPECT_EQ(headerEnd, 585 + c.valueBytes);
}

// Each "400000.00"-style value is 9 bytes, so eight of them make 72. The 500 m case has four
// 4-byte and four 6-byte values, making 40. The fixed parts, 6217 and 6467, differ by the 250
// bytes that the descriptive layer names add.
INSTANTIATE_TEST_SUITE_P(NamingAndExtents, PrologueBytes,
                         testing::Values(
                             // "400000.00", "100000.00", "401000.00", "101000.00", each twice
                             ByteCase{true, kTile2500, 8 * 9, 6217},
                             ByteCase{false, kTile2500, 8 * 9, 6467},
                             // "0.00" four times and "500.00" four times
                             ByteCase{true, {{0, 0}, {500, 500}}, 4 * 4 + 4 * 6, 6217},
                             ByteCase{false, {{0, 0}, {500, 500}}, 4 * 4 + 4 * 6, 6467}),
                         ByteCaseName);

TEST(Prologue, HeaderCarriesTheExtentsOfTheTileAndTheFixedVariables) {
    std::vector<std::string> lines = Lines(HeaderAndTables(true, kTile2500));
    // Extents and limits are two-dimensional: no " 30" line follows the " 20".
    EXPECT_EQ(FindSequence(lines, {"  9", "$EXTMIN", " 10", "400000.00", " 20", "100000.00",
                                   "  9", "$EXTMAX", " 10", "401000.00", " 20", "101000.00",
                                   "  9", "$LIMMIN", " 10", "400000.00", " 20", "100000.00",
                                   "  9", "$LIMMAX", " 10", "401000.00", " 20", "101000.00",
                                   "  9", "$LTSCALE"}),
              9u);
    EXPECT_EQ(FindSequence(lines, {"  9", "$ACADVER", "  1", "AC1009"}), 5u);
    EXPECT_NE(FindSequence(lines, {"  9", "$CECOLOR", " 62", "  256"}), 0u);
    EXPECT_NE(FindSequence(lines, {"  9", "$PLINEGEN", " 70", "    1", "  0", "ENDSEC"}), 0u);
}

TEST(Prologue, TableCountLinesDeclareRoomNotEntries) {
    std::vector<std::string> lines = Lines(HeaderAndTables(true, kTile2500));
    // The 70-group value is compared as written and does not have to equal the number of entries
    // that follow.
    EXPECT_NE(FindSequence(lines, {"  0", "TABLE", "  2", "LTYPE", " 70", "    5"}), 0u);
    EXPECT_NE(FindSequence(lines, {"  0", "TABLE", "  2", "LAYER", " 70", "  305"}), 0u);
    EXPECT_NE(FindSequence(lines, {"  0", "TABLE", "  2", "STYLE", " 70", "    5"}), 0u);
}

// Whole entries, as a reader of release 12 drawings expects them, one of each kind.
TEST(Prologue, TableEntriesHaveTheirGroupsInOrder) {
    std::vector<std::string> lines = Lines(HeaderAndTables(false, kTile2500));
    const std::vector<std::vector<std::string>> entries = {
        {"  0", "LTYPE", "  2", "CONTINUOUS", " 70", "   64", "  3", "Solid Line", " 72", "   65",
         " 73", "    0", " 40", "0.00", "  0", "LTYPE"},
        {"  0", "LTYPE", "  2", "DOT",   " 70", "   64", "  3", std::string(47, '.'),
         " 72", "   65", " 73", "    2", " 40", "0.25",  " 49", "0.00",
         " 49", "-0.25", "  0", "ENDTAB"},
        {"  0", "LAYER", "  2", "Gen_GL_Min_oh_detail", " 70", "    0", " 62", "    7", "  6",
         "DASHED"},
        {"  0", "STYLE",       "  2", "ANTIQUITY", " 70", "   64",  " 40", "0.00",
         " 41", "1.00",        " 50", "0.00",      " 71", "    0",  " 42", "1.00",
         "  3", "GOTHICE.SHX", "  4", "",          "  0", "ENDTAB", "  0", "ENDSEC"},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry[3]);
        EXPECT_NE(FindSequence(lines, entry), 0u);
    }
}

// The search marker "\r\n  4\r\n" is 7 bytes, so at + 7 is the start of the big font value. An
// empty value means the next two bytes are the line ending itself. The count of 2 expects one such
// group per STYLE entry.
TEST(Prologue, BigFontLineOfEachStyleIsEmpty) {
    std::string text = HeaderAndTables(true, kTile2500);
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n  4\r\n"); at != std::string::npos;
         at = text.find("\r\n  4\r\n", at + 1)) {
        EXPECT_EQ(text.compare(at + 7, 2, "\r\n"), 0);
        ++count;
    }
    EXPECT_EQ(count, 2u);
}

std::string FullPrologue(bool standardNaming, const Extents& extents) {
    DxfWriter out;
    out.OpenInMemory();
    WritePrologue(out, OfTile(extents), NamingOf(standardNaming));
    out.Close();
    return out.Contents();
}

TEST(Prologue, WholePrologueEndsWithTheBlocksSection) {
    for (bool standardNaming : {true, false}) {
        SCOPED_TRACE(standardNaming);
        std::string text = FullPrologue(standardNaming, kTile2500);
        std::vector<std::string> lines = Lines(text);
        // The line count is the same for both naming styles, since only the layer name values
        // change.
        ASSERT_EQ(lines.size(), 10570u);
        EXPECT_EQ(lines.front(), "  0");
        EXPECT_EQ(lines.back(), "ENDSEC");
        // The difference of 250 bytes between the styles is the same as for HEADER and TABLES
        // alone, so the blocks after them do not depend on naming.
        EXPECT_EQ(text.size(), (standardNaming ? 66394u : 66644u) + 8 * 9);
        EXPECT_TRUE(text.starts_with(HeaderAndTables(standardNaming, kTile2500)));
    }
}

}  // namespace
}  // namespace zondar
