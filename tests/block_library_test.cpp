// The BLOCKS section: size and framing, every block against its catalogue row (entity counts,
// lines written and extents measured from the written geometry), and the blocks whose every
// number is fixed compared text for text.

#include "dxf/block_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/dxf_writer.h"
#include "test_support.h"

namespace zondar {
namespace {

// Builds only the BLOCKS section, in memory, and returns its text. Each call writes the section
// afresh. Only the size test uses the raw text; the other tests share the split copy kept by
// Lines.
std::string SectionText() {
    DxfWriter out;
    out.OpenInMemory();
    WriteBlocks(out);
    out.Close();
    return out.Contents();
}

// The section is split into lines once and kept for the whole test binary. Every test reads the
// same vector, so the indexes and pointers taken from it stay valid.
const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = test::DxfLines(SectionText());
    return lines;
}

// One entity as read back: its name and its groups in order.
struct Entity {
    // The value of the "  0" group that opens the entity, such as LINE, ARC, CIRCLE, POLYLINE or
    // VERTEX.
    std::string kind;
    // Code and value pairs as written, with the codes kept padded (" 10", not "10"). Every lookup
    // below uses the padded form.
    std::vector<std::pair<std::string, std::string>> groups;
    std::vector<Entity> vertices;  // for a POLYLINE

    // Returns the value of the first group with this code, or an empty string when there is none.
    // Callers use the empty string to test whether an optional group such as 42, 70 or 50 was
    // written.
    std::string Get(const std::string& code) const {
        for (const auto& [c, v] : groups)
            if (c == code) return v;
        return {};
    }
    // std::stod throws std::invalid_argument on the empty string, so asking for a group that the
    // entity lacks ends the test with an exception rather than reading zero.
    double Number(const std::string& code) const { return std::stod(Get(code)); }
};

struct Block {
    std::string name;
    std::size_t firstLine = 0;  // index of its "  0" "BLOCK" pair
    // Counts the lines from the BLOCK pair through ENDBLK and its layer pair. So firstLine +
    // lineCount is the first line of the next block, or the ENDSEC pair after the last one.
    std::size_t lineCount = 0;
    std::vector<Entity> entities;
    std::vector<std::size_t> entityStarts;  // index of each entity's first line
};

// Reads the section back into blocks and entities, following the group codes only.
std::vector<Block> ParseBlocks(const std::vector<std::string>& lines) {
    std::vector<Block> blocks;
    // Skips "  0" "SECTION" "  2" "BLOCKS", so that i starts on the first BLOCK pair.
    std::size_t i = 4;
    // Blocks are read while a "  0" pair names BLOCK. The ENDSEC pair after the last ENDBLK stops
    // the loop.
    while (i + 1 < lines.size() && lines[i + 1] == "BLOCK") {
        Block block;
        block.firstLine = i;
        // The header runs "  0" BLOCK, "  8" 0, "  2" name, so the name is the sixth line of the
        // block.
        block.name = lines[i + 5];
        // Every header is eight pairs (16 lines), as BlockHeadersCarryNameFlagsAndBasePoint
        // checks, so i lands on the first entity or on ENDBLK.
        i += 16;
        while (lines[i + 1] != "ENDBLK") {
            Entity entity{lines[i + 1], {}, {}};
            block.entityStarts.push_back(i);
            i += 2;
            // An entity's groups run until the next "  0" code. That code opens the next entity, a
            // VERTEX, SEQEND or ENDBLK.
            while (lines[i] != "  0") {
                entity.groups.emplace_back(lines[i], lines[i + 1]);
                i += 2;
            }
            // A POLYLINE's points follow it as separate VERTEX entities, closed by SEQEND. They
            // are gathered under the polyline, so each block entity here is one drawn shape.
            if (entity.kind == "POLYLINE") {
                while (lines[i + 1] == "VERTEX") {
                    Entity vertex{"VERTEX", {}, {}};
                    i += 2;
                    while (lines[i] != "  0") {
                        vertex.groups.emplace_back(lines[i], lines[i + 1]);
                        i += 2;
                    }
                    entity.vertices.push_back(vertex);
                }
                EXPECT_EQ(lines[i + 1], "SEQEND") << block.name;
                // Steps over SEQEND and its layer pair, four lines. SEQEND itself is not kept as
                // an entity.
                i += 4;
            }
            block.entities.push_back(entity);
        }
        // Steps over "  0" ENDBLK "  8" 0, the four closing lines that lineCount includes.
        i += 4;
        block.lineCount = i - block.firstLine;
        blocks.push_back(block);
    }
    return blocks;
}

const std::vector<Block>& Blocks() {
    // Parsed once from the cached lines. The order of the blocks is the order they were written
    // in, which EveryBlockMatchesItsCatalogueRow relies on.
    static const std::vector<Block> blocks = ParseBlocks(Lines());
    return blocks;
}

// Returns the first block of that name, or nullptr when none has it. The pointer addresses the
// static vector, so it stays valid for the whole run.
const Block* FindBlock(const std::string& name) {
    for (const Block& block : Blocks())
        if (block.name == name) return &block;
    return nullptr;
}

struct Box {
    // Starts inverted, so the first Add sets all four bounds. A box that nothing was added to
    // keeps xmin above xmax.
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    void Add(double x, double y) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    // An arc running counter-clockwise from a0 to a1 degrees: its ends and every quadrant point
    // on the way.
    void AddArc(double cx, double cy, double r, double a0, double a1) {
        // Brings the start angle into [0, 360) for any start above -360 degrees.
        a0 = std::fmod(a0 + 360.0, 360.0);
        // Sweep is the counter-clockwise span from a0 to a1. For example, a0 321.504411 and a1
        // 56.595122 give (56.595122 - 321.504411 + 720) mod 360 = 95.090711, so the arc ends at
        // 416.595122.
        double sweep = std::fmod(a1 - a0 + 720.0, 360.0);
        // Equal start and end angles mean a whole circle. A CIRCLE passes 0 and 360, which gives a
        // sweep of 0 here and is widened to 360.
        if (sweep == 0) sweep = 360.0;
        auto at = [&](double degrees) {
            double a = degrees * std::numbers::pi / 180.0;
            Add(cx + r * std::cos(a), cy + r * std::sin(a));
        };
        at(a0);
        at(a0 + sweep);
        // The quadrant points run to 720 because a0 + sweep can pass 360. The arc above, 321.5 to
        // 416.6, gets its rightmost point from q = 360. Strict comparisons leave out the ends,
        // which were added just before.
        for (double q = 0; q < 720.0; q += 90.0)
            if (q > a0 && q < a0 + sweep) at(q);
    }
    // The arc that a bulge draws from p to q.
    void AddBulge(double px, double py, double qx, double qy, double bulge) {
        // The included angle of the arc is four times the arctangent of the bulge. A bulge of 1
        // gives pi, a half circle.
        double theta = 4 * std::atan(bulge);
        double dx = qx - px, dy = qy - py;
        double chord = std::hypot(dx, dy);
        // From half the chord over the sine of half the angle. A half circle gives r = chord / 2.
        double r = chord / (2 * std::sin(std::fabs(theta) / 2));
        // The signed distance from the chord's midpoint to the centre. For a bulge of 1 it is r *
        // cos(pi/2) = 0, so the centre is the midpoint.
        double off = r * std::cos(theta / 2) * (bulge > 0 ? 1 : -1);
        // The centre lies along the chord's left-hand normal (-dy, dx) / chord, at the signed
        // offset off from the midpoint.
        double cx = (px + qx) / 2 - dy / chord * off;
        double cy = (py + qy) / 2 + dx / chord * off;
        double ap = std::atan2(py - cy, px - cx) * 180 / std::numbers::pi;
        double aq = std::atan2(qy - cy, qx - cx) * 180 / std::numbers::pi;
        // A positive bulge turns counter-clockwise from p to q. A negative one turns clockwise, so
        // the ends are swapped to give AddArc the same arc as a counter-clockwise run from q to p.
        if (bulge > 0)
            AddArc(cx, cy, r, ap, aq);
        else
            AddArc(cx, cy, r, aq, ap);
    }
};

// Measures a block from its written numbers. LINEs add both ends, ARCs and CIRCLEs add their ends
// and quadrant points, and any other kind is taken as a POLYLINE. For POINT, the bulge-1 segment
// from (0.004128, 2.318056) down to (0.004128, -2.301944) has radius 2.31 and centre (0.004128,
// 0.008056). It runs from 90 to 270 degrees, giving xmin -2.305872, which rounds to the
// catalogue's -2.31.
Box Extents(const Block& block) {
    Box box;
    for (const Entity& e : block.entities) {
        if (e.kind == "LINE") {
            box.Add(e.Number(" 10"), e.Number(" 20"));
            box.Add(e.Number(" 11"), e.Number(" 21"));
        } else if (e.kind == "ARC") {
            box.AddArc(e.Number(" 10"), e.Number(" 20"), e.Number(" 40"), e.Number(" 50"),
                       e.Number(" 51"));
        } else if (e.kind == "CIRCLE") {
            box.AddArc(e.Number(" 10"), e.Number(" 20"), e.Number(" 40"), 0, 360);
        } else {
            // Bit 1 of the polyline's 70 group marks it closed. With no 70 group it is open.
            // TRIGP's second polyline has flags 129, and 129 & 1 = 1, so its last vertex's bulge
            // arcs back to the first vertex through (k + 1) % n.
            bool closed = !e.Get(" 70").empty() && (std::stoi(e.Get(" 70")) & 1);
            std::size_t n = e.vertices.size();
            for (std::size_t k = 0; k < n; ++k) {
                const Entity& v = e.vertices[k];
                box.Add(v.Number(" 10"), v.Number(" 20"));
                bool last = k + 1 == n;
                // A vertex without a bulge starts a straight segment, which adds nothing beyond
                // its ends. The last vertex of an open polyline has no segment after it, so any
                // bulge on it is not drawn.
                if (v.Get(" 42").empty() || (last && !closed)) continue;
                const Entity& w = e.vertices[(k + 1) % n];
                box.AddBulge(v.Number(" 10"), v.Number(" 20"), w.Number(" 10"), w.Number(" 20"),
                             v.Number(" 42"));
            }
        }
    }
    return box;
}

// One block as expected: its count of each entity kind, its vertices summed over all its
// polylines, and its extents to two decimals. written is its line count, compared with lineCount.
// For BDYPOST: a 16-line header, a 12-line CIRCLE (groups 0, 8, 10, 20, 30, 40) and a 4-line
// ENDBLK make 32.
struct CatalogueRow {
    const char* name;
    int lines, arcs, circles, polylines, vertices;
    double xmin, xmax, ymin, ymax;
    std::size_t written;
};

// clang-format off
const CatalogueRow kCatalogue[] = {
    {"TREENC", 3, 5, 0, 0, 0, -9.95, 10.08, 0.01, 23.11, 148},
    {"TREESNC", 6, 14, 0, 0, 0, -19.61, 12.01, -11.49, 23.07, 340},
    {"TREENCSC", 3, 7, 0, 0, 0, -9.74, 0.28, -0.01, 11.54, 180},
    {"TREEC", 1, 0, 0, 2, 6, -10.05, 10.01, -0.05, 23.04, 136},
    {"TREESC", 2, 2, 0, 4, 12, -19.57, 12.51, -11.47, 23.06, 284},
    {"TREECSC", 1, 1, 0, 2, 6, -5.02, 5.01, 0.02, 11.56, 152},
    {"SLOPE", 3, 0, 0, 0, 0, -12.22, 7.03, -4.54, 10.86, 68},
    {"SCREE", 0, 0, 0, 25, 153, -13.88, 13.22, -11.45, 15.72, 1974},
    {"ROCKS", 22, 30, 0, 0, 0, -28.33, 14.76, -6.63, 13.28, 852},
    {"ROCKSCAT", 11, 15, 0, 0, 0, -14.17, -0.03, 0.01, 6.64, 436},
    {"CLIFF", 16, 0, 0, 0, 0, -13.60, 6.27, -0.02, 19.98, 276},
    {"BOULDER", 2, 11, 0, 0, 0, -25.04, 0.89, -0.46, 13.09, 228},
    {"BOULDERS", 4, 22, 0, 0, 0, -25.07, 15.37, -7.30, 13.12, 436},
    {"BOULDSC", 2, 11, 0, 0, 0, -12.54, 0.42, -0.20, 6.57, 228},
    {"COPPICE", 1, 5, 0, 0, 0, -5.87, 5.79, -0.32, 23.37, 116},
    {"SCRUB", 4, 22, 0, 0, 0, -16.11, 8.08, -11.46, 23.09, 436},
    {"WATER", 0, 0, 0, 16, 64, -9.55, 8.14, 0.06, 10.16, 1112},
    {"ROUGHGR", 11, 0, 0, 0, 0, -17.32, 17.32, 0.07, 7.62, 196},
    {"MARSH", 10, 0, 0, 0, 0, -32.73, 32.78, -3.99, 9.05, 180},
    {"ORCHARD", 3, 9, 0, 0, 0, -34.52, 34.58, -0.03, 23.05, 212},
    {"HEATH", 22, 0, 0, 0, 0, -39.08, 22.87, 0.07, 37.13, 372},
    {"BDYPOST", 0, 0, 1, 0, 0, -2.23, 2.23, -2.23, 2.23, 32},
    {"BDYMEREI", 1, 0, 1, 0, 0, 0.01, 21.58, -3.83, 3.85, 48},
    {"TRIGP", 0, 0, 0, 2, 9, -6.52, 6.57, -4.50, 8.59, 152},
    {"BENCHM", 3, 0, 0, 0, 0, 0.00, 12.20, -6.15, 6.15, 68},
    {"SPOTH", 2, 0, 0, 0, 0, -4.60, 4.60, -4.60, 4.60, 52},
    {"PYLON", 2, 0, 0, 1, 4, -0.50, 0.50, -0.50, 0.50, 110},
    {"POINT", 0, 0, 0, 1, 3, -2.31, 2.31, -2.30, 2.32, 70},
    {"COPY", 0, 0, 0, 2, 15, -0.01, 15.99, -0.01, 15.99, 202},
    {"FLARROW", 7, 0, 0, 0, 0, -0.02, 31.61, -3.91, 3.86, 132},
    {"ULC", 2, 0, 0, 0, 0, -4.08, 4.08, -4.08, 4.08, 52},
    {"GLASSEED", 2, 0, 0, 0, 0, -4.08, 4.08, -4.08, 4.08, 52},
    {"BUILDSED", 2, 0, 0, 0, 0, -4.08, 4.08, -4.08, 4.08, 52},
    {"REGTM", 0, 0, 0, 3, 19, 0.00, 16.00, 0.00, 16.00, 258},
};
// clang-format on

TEST(BlockLibrary, SectionHasItsSizeAndCarriageReturnLineFeeds) {
    const std::string text = SectionText();
    // The byte count pins the whole section. Any change to a number's text or to the padding of a
    // code changes it.
    EXPECT_EQ(text.size(), 60177u);
    EXPECT_EQ(Lines().size(), 9648u);
    // Equal counts of line feeds, carriage returns and split lines show that each line is ended by
    // a CR LF pair and that the text ends with one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9648);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 9648);
}

TEST(BlockLibrary, SectionBeginsAndEndsWithItsFrame) {
    const auto& lines = Lines();
    ASSERT_GE(lines.size(), 10u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 10);
    // The section ends with the last block's ENDBLK and its layer pair, then ENDSEC. Nothing
    // follows it.
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(head, (std::vector<std::string>{"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK",
                                              "  8", "0", "  2", "TREENC"}));
    EXPECT_EQ(tail, (std::vector<std::string>{"  0", "ENDBLK", "  8", "0", "  0", "ENDSEC"}));
}

TEST(BlockLibrary, EveryLayerGroupNamesLayerZero) {
    const auto& lines = Lines();
    int layers = 0;
    // Every "  8" code is followed by "0". The message reports the value's line counted from 1.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "  8") continue;
        ++layers;
        EXPECT_EQ(lines[i + 1], "0") << "line " << i + 2;
    }
    // Block headers, entities, vertices, SEQENDs and ENDBLKs each carry a layer group, so this
    // count moves with any of them.
    EXPECT_EQ(layers, 779);
}

TEST(BlockLibrary, BlockHeadersCarryNameFlagsAndBasePoint) {
    const auto& lines = Lines();
    for (const Block& block : Blocks()) {
        // The flags value is right-aligned in six characters ("    64"), the base point is the
        // origin written as "0.0", and the name is written again under group 3.
        const std::vector<std::string> header(lines.begin() + block.firstLine,
                                              lines.begin() + block.firstLine + 16);
        EXPECT_EQ(header, (std::vector<std::string>{"  0", "BLOCK", "  8", "0", "  2", block.name,
                                                    " 70", "    64", " 10", "0.0", " 20", "0.0",
                                                    " 30", "0.0", "  3", block.name}));
    }
}

TEST(BlockLibrary, EveryBlockMatchesItsCatalogueRow) {
    const auto& blocks = Blocks();
    // Blocks and rows are matched by position, so the catalogue must list the blocks in the order
    // they are written.
    ASSERT_EQ(blocks.size(), std::size(kCatalogue));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        const CatalogueRow& row = kCatalogue[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(block.name, row.name);
        // operator[] yields zero for a kind the block does not use, so every row's zero counts are
        // checked too.
        std::map<std::string, int> kinds;
        int vertices = 0;
        for (const Entity& e : block.entities) {
            ++kinds[e.kind];
            vertices += static_cast<int>(e.vertices.size());
        }
        EXPECT_EQ(kinds["LINE"], row.lines);
        EXPECT_EQ(kinds["ARC"], row.arcs);
        EXPECT_EQ(kinds["CIRCLE"], row.circles);
        EXPECT_EQ(kinds["POLYLINE"], row.polylines);
        EXPECT_EQ(vertices, row.vertices);
        EXPECT_EQ(block.lineCount, row.written);
        // The catalogue shows two decimals; a few of its values were rounded from three, so
        // a measured extent may lie just over half a unit of the last decimal away.
        const Box box = Extents(block);
        EXPECT_NEAR(box.xmin, row.xmin, 0.0056);
        EXPECT_NEAR(box.xmax, row.xmax, 0.0056);
        EXPECT_NEAR(box.ymin, row.ymin, 0.0056);
        EXPECT_NEAR(box.ymax, row.ymax, 0.0056);
    }
}

TEST(BlockLibrary, NumbersHaveAtMostSixDecimalsAndNoTrailingZeros) {
    const auto& lines = Lines();
    for (const std::string& line : lines) {
        auto dot = line.find('.');
        // Only lines made wholly of digits, minus signs and a dot are taken as reals. Padded
        // integers such as "    64" have no dot, and names fail the character test, so both are
        // skipped.
        if (dot == std::string::npos || line.find_first_not_of("-0123456789.") != std::string::npos)
            continue;
        std::string decimals = line.substr(dot + 1);
        EXPECT_TRUE(!decimals.empty() && decimals.size() <= 6) << line;
        // "0.0" is the one allowed trailing zero, so 12.2 passes and 12.20 or 5. fail.
        EXPECT_TRUE(decimals == "0" || decimals.back() != '0') << line;
    }
}

TEST(BlockLibrary, UpperLimitGlasshouseAndBuildingSymbolsShareOneDrawing) {
    const auto& lines = Lines();
    auto body = [&](const char* name) {
        const Block* block = FindBlock(name);
        EXPECT_NE(block, nullptr) << name;
        if (!block) return std::vector<std::string>{};
        // The body runs from after the 16-line header through the ENDBLK pairs, so the names in
        // the headers do not take part. A missing block gives an empty body after the failed
        // EXPECT_NE.
        return std::vector<std::string>(lines.begin() + block->firstLine + 16,
                                        lines.begin() + block->firstLine + block->lineCount);
    };
    EXPECT_EQ(body("GLASSEED"), body("ULC"));
    EXPECT_EQ(body("BUILDSED"), body("ULC"));
    // Two 16-line LINEs and the 4 closing lines of ENDBLK make 36.
    EXPECT_EQ(body("ULC").size(), 36u);
}

// The blocks whose numbers are all fixed, one entity a line: LINE x1 y1 x2 y2; ARC cx cy r a0
// a1; CIRCLE cx cy r; POLYLINE [flags=N] [widths=a,b] and its vertices
// "| x y [bulge=b] [flag=2] [tangent=t]".
constexpr const char* kFixedBlocks = R"(
TREENC
LINE 0.231854 0.00637 1.816483 6.033653
LINE -0.192324 0.008718 -1.744066 5.965677
ARC -5.352941 8.804875 4.597739 124.320684 321.504411
ARC 5.485202 8.804875 4.597739 217.066148 56.595122
LINE -0.193702 0.00637 0.231854 0.00637
ARC 4.684725 15.301103 4.262135 321.417723 92.554078
ARC -4.646574 15.301103 4.262135 87.445922 219.289963
ARC 0.01908 18.506806 4.597739 13.229441 166.770559
TREEC
POLYLINE | -10.048495 4.401198 bulge=0.193866 | -0.018568 12.25479 bulge=0.193866 | 10.011352 4.401198
LINE -0.018568 23.03807 -0.018568 -0.04623
POLYLINE | -6.869997 14.149298 bulge=0.14211 | -0.018568 20.726099 bulge=0.139719 | 6.69159 14.224157
TREECSC
POLYLINE | -5.0211 2.247052 bulge=0.193866 | -0.006136 6.173852 bulge=0.193866 | 5.00882 2.247052
LINE -0.006136 11.565492 -0.006136 0.023338
ARC 3.406866 -0.691961 1.546499 28.842917 151.157083
POLYLINE | -3.431851 7.121106 bulge=0.14211 | -0.006136 10.409506 bulge=0.139719 | 3.348939 7.158535
SLOPE
LINE -12.220191 -4.535646 5.489809 -4.535646
LINE 7.029809 10.864354 -12.220191 -4.535646
LINE 5.489809 -4.535646 7.029809 10.864354
COPPICE
ARC 27.69952 -1.073266 25.304025 161.091176 178.291487
ARC -31.445504 0.174919 27.234584 359.119432 20.098122
LINE -0.000845 -0.018004 -0.000845 23.371924
ARC 11.589242 -0.360524 6.851137 147.7911 179.022342
ARC -2.561025 20.767337 7.079688 291.854479 2.210848
ARC 8.166738 18.922209 12.550284 176.851677 228.944989
ROUGHGR
LINE 13.618495 1.145331 14.18801 4.558263
LINE -10.339346 1.398853 -10.872202 5.673639
LINE -13.62345 1.145331 -14.192965 4.558263
LINE -16.838893 0.064505 -17.320667 2.362185
LINE -3.202401 1.688527 -3.41978 6.944178
LINE -6.798855 1.579911 -7.203906 6.468141
LINE 3.197446 1.688527 3.414825 6.944178
LINE -0.002474 2.246285 -0.002474 7.624311
LINE 6.793908 1.579911 7.198959 6.468141
LINE 10.334391 1.398853 10.867247 5.673639
LINE 16.833938 0.064505 17.315712 2.362185
MARSH
LINE -32.730686 -0.005958 -3.422715 -0.005958
LINE -10.155187 -3.988344 10.140481 -3.988344
LINE -6.72188 -0.005958 -8.5513 5.188362
LINE -10.155187 -0.005958 -11.090544 2.06458
LINE -3.422715 -0.005958 -4.114421 7.756482
LINE -0.007357 0.093927 -0.007357 9.05494
LINE 32.781638 -0.005958 3.473659 -0.005958
LINE 10.206139 -0.005958 11.141489 2.06458
LINE 6.772824 -0.005958 8.602252 5.188362
LINE 3.473659 -0.005958 4.165366 7.756482
ORCHARD
ARC -29.053504 9.647199 5.464844 92.884046 327.033022
ARC -24.456628 17.580932 5.464844 333.231606 206.939063
ARC -0.051863 17.580932 5.464844 333.231606 206.939063
ARC 4.510141 9.664016 5.464844 213.177354 86.672487
ARC -4.648739 9.647199 5.464844 92.884046 327.033022
ARC -19.894624 9.664016 5.464844 213.177354 86.672487
LINE -24.456281 6.654732 -24.456281 -0.033318
LINE -0.051516 6.654732 -0.051516 -0.033318
ARC 29.110147 9.664016 5.464844 213.177354 86.672487
ARC 19.951259 9.647199 5.464844 92.884046 327.033022
LINE 24.54849 6.654732 24.54849 -0.033318
ARC 24.548144 17.580932 5.464844 333.231606 206.939063
BDYPOST
CIRCLE 0.0 0.0 2.23
BDYMEREI
CIRCLE 17.740743 0.011348 3.84096
LINE 0.013811 -0.004999 13.86859 -0.004999
TRIGP
POLYLINE | -6.524303 -4.501012 | -0.749303 7.048988 | 0.020697 8.588988 | 0.790697 7.048988 | 6.565697 -4.501012 | 5.025697 -4.501012 | -6.524303 -4.501012
POLYLINE flags=129 widths=0.386264,0.386264 | -0.189234 -0.004764 bulge=1.0 | 0.197031 -0.004764 bulge=1.0
BENCHM
LINE 0.0 0.0 12.2 0.0
LINE 0.0 0.0 6.15 6.15
LINE 0.0 0.0 6.15 -6.15
SPOTH
LINE 0.0 -4.6 0.0 4.6
LINE -4.6 0.0 4.6 0.0
PYLON
LINE 0.499566 0.500037 -0.500434 -0.499963
LINE -0.500434 0.500037 0.499566 -0.499963
POLYLINE flags=1 | 0.499566 -0.499963 | 0.499566 0.500037 | -0.500434 0.500037 | -0.500434 -0.499963
POINT
POLYLINE | 0.004128 2.318056 bulge=1.0 | 0.004128 -2.301944 bulge=1.0 | 0.004128 2.318056
COPY
POLYLINE | -0.006975 2.994124 | -0.006975 12.994124 | 2.993025 15.994124 | 12.993025 15.994124 | 15.993025 12.994124 | 15.993025 2.994124 | 12.993025 -0.005876 | 2.993025 -0.005876 | -0.006975 2.994124
POLYLINE | 11.993025 3.994124 | 4.993025 3.994124 | 3.993025 4.994124 | 3.993025 10.994124 | 4.993025 11.994124 | 11.993025 11.994124
FLARROW
LINE 27.69632 0.005086 0.000452 0.005086
LINE -0.016003 -0.003322 3.833997 -3.853322
LINE -0.016003 0.013495 3.833997 3.863495
LINE 27.758844 -0.003322 31.608844 3.846678
LINE 23.908844 -0.003322 27.758844 3.846678
LINE 27.758844 -0.058184 31.608844 -3.908184
LINE 23.908844 -0.003322 27.758844 -3.853322
ULC
LINE -4.08 -4.08 4.08 4.08
LINE -4.08 4.08 4.08 -4.08
REGTM
POLYLINE | 0.0 3.0 | 0.0 13.0 | 3.0 16.0 | 13.0 16.0 | 16.0 13.0 | 16.0 3.0 | 13.0 0.0 | 3.0 0.0 | 0.0 3.0
POLYLINE | 4.0 4.0 | 4.0 12.0 | 10.0 12.0 | 11.2 11.3 | 12.0 10.0 | 11.2 8.7 | 10.0 8.0 | 4.0 8.0
POLYLINE | 8.0 8.0 | 12.0 4.0
)";

// Appends a group as its two lines, code then value.
void AddPair(std::vector<std::string>& lines, const std::string& code, const std::string& value) {
    lines.push_back(code);
    lines.push_back(value);
}

// The lines that one fixture entity must be written as.
std::vector<std::string> ExpectedEntity(const std::string& fixture) {
    std::istringstream in(fixture);
    std::string kind;
    in >> kind;
    // Every entity opens with its kind and layer "0" pairs.
    std::vector<std::string> out{"  0", kind, "  8", "0"};
    std::vector<std::string> n;
    if (kind != "POLYLINE") {
        // The numbers stay as their fixture text, so the written text must match them exactly. For
        // example, TREENC's 0.00637 cannot appear as 0.006370.
        for (std::string word; in >> word;) n.push_back(word);
        AddPair(out, " 10", n[0]);
        AddPair(out, " 20", n[1]);
        // Z is never given in the fixture; it is always written as "0.0".
        AddPair(out, " 30", "0.0");
        if (kind == "LINE") {
            AddPair(out, " 11", n[2]);
            AddPair(out, " 21", n[3]);
            AddPair(out, " 31", "0.0");
        } else {
            AddPair(out, " 40", n[2]);
            if (kind == "ARC") {
                AddPair(out, " 50", n[3]);
                AddPair(out, " 51", n[4]);
            }
        }
        return out;
    }
    // A POLYLINE is written with its 66 group set to "     1", padded to six, and a base point at
    // the origin, before any options.
    AddPair(out, " 66", "     1");
    AddPair(out, " 10", "0.0");
    AddPair(out, " 20", "0.0");
    AddPair(out, " 30", "0.0");
    std::string word;
    // Options run up to the first "|". flags=129 becomes a 70 group of "   129", right-aligned in
    // six characters.
    while (in >> word && word != "|") {
        if (word.rfind("flags=", 0) == 0) {
            std::string flags = word.substr(6);
            AddPair(out, " 70", std::string(6 - flags.size(), ' ') + flags);
        } else if (word.rfind("widths=", 0) == 0) {
            // widths=a,b is split at the comma into a 40 group and a 41 group.
            auto comma = word.find(',');
            AddPair(out, " 40", word.substr(7, comma - 7));
            AddPair(out, " 41", word.substr(comma + 1));
        }
    }
    // Each pass reads one vertex: x and y, then its options up to the next "|" or the end of the
    // text. The options are written as 42, then 70 "     2", then 50, in that order, whatever
    // order the fixture gives them in.
    while (in) {
        std::string x, y;
        in >> x >> y;
        std::vector<std::string> vertex{"  0", "VERTEX", "  8", "0"};
        AddPair(vertex, " 10", x);
        AddPair(vertex, " 20", y);
        AddPair(vertex, " 30", "0.0");
        std::string tangent;
        bool curveFit = false;
        while (in >> word && word != "|") {
            if (word.rfind("bulge=", 0) == 0) AddPair(vertex, " 42", word.substr(6));
            if (word == "flag=2") curveFit = true;
            if (word.rfind("tangent=", 0) == 0) tangent = word.substr(8);
        }
        if (curveFit) AddPair(vertex, " 70", "     2");
        if (!tangent.empty()) AddPair(vertex, " 50", tangent);
        out.insert(out.end(), vertex.begin(), vertex.end());
    }
    // Each polyline ends with SEQEND and its layer pair.
    out.insert(out.end(), {"  0", "SEQEND", "  8", "0"});
    return out;
}

TEST(BlockLibrary, FixedBlocksAreWrittenWithTheirExactTexts) {
    std::map<std::string, std::vector<std::string>> expected;
    std::istringstream fixture(kFixedBlocks);
    std::string current;
    // A line with no space names a block, and the entity lines after it are appended to that
    // block's expected body. The empty first line of the raw string is skipped.
    for (std::string line; std::getline(fixture, line);) {
        if (line.empty()) continue;
        if (line.find(' ') == std::string::npos) {
            current = line;
            // Registers the block even before it has any entities, so that the count below sees
            // every name line.
            expected[current];
            continue;
        }
        auto entity = ExpectedEntity(line);
        expected[current].insert(expected[current].end(), entity.begin(), entity.end());
    }
    // Catches a name line lost, or an extra one, in the fixture.
    ASSERT_EQ(expected.size(), 19u);
    const auto& lines = Lines();
    for (const auto& [name, body] : expected) {
        const Block* block = FindBlock(name);
        ASSERT_NE(block, nullptr) << name;
        // Leaves out the 16-line header and the 4 lines of ENDBLK. The body is compared whole, so
        // the number and order of entities must match as well.
        const std::vector<std::string> written(
            lines.begin() + block->firstLine + 16,
            lines.begin() + block->firstLine + block->lineCount - 4);
        EXPECT_EQ(written, body) << name;
    }
}

// Entities of the drawn blocks whose numbers are fixed all the same: block, position (from 1)
// and the entity in the notation above.
struct FixedEntity {
    const char* block;
    // Counts from 1 and indexes entityStarts, so 1 is the block's first entity.
    std::size_t position;
    const char* entity;
};

const FixedEntity kFixedEntities[] = {
    {"BOULDER", 1, "ARC -18.467012 -48.558422 48.836172 81.95401 97.730432"},
    {"BOULDER", 13, "ARC -4.872901 4.11188 0.861838 320.368673 64.698138"},
    {"ROCKSCAT", 1, "ARC -4.163484 -0.637615 1.431569 64.986164 109.292186"},
    {"ROCKSCAT", 2, "LINE -14.170651 0.013066 -10.178031 0.013066"},
    {"CLIFF", 1, "LINE -13.398568 -0.021193 6.266259 -0.021193"},
    {"SCRUB", 8, "LINE -8.411833 0.013472 -0.125694 0.013472"},
    {"HEATH", 12, "LINE -38.200884 0.068184 -39.076035 4.241938"},
    {"HEATH", 17, "LINE -19.04939 1.71295 -19.04939 11.482195"},
    {"HEATH", 22, "LINE 0.102112 0.068184 0.977255 4.241938"},
    {"WATER", 1,
     "POLYLINE | -3.995814 0.059532 bulge=0.216664 | -3.20045 0.414325 bulge=0.092913 | "
     "-2.19587 2.093325 bulge=0.016816 flag=2 tangent=69.723706 | -1.965878 2.786741 "
     "bulge=0.03716"},
    {"SCREE", 1, "POLYLINE flags=129 | 1.416746 9.597953 | 1.761921 10.460563 | 2.970034 9.554822"},
};

TEST(BlockLibrary, DrawnBlocksKeepTheirFixedEntities) {
    const auto& lines = Lines();
    for (const FixedEntity& fixed : kFixedEntities) {
        const Block* block = FindBlock(fixed.block);
        ASSERT_NE(block, nullptr) << fixed.block;
        // Checks that the position is within the block's entities before position - 1 is used as
        // an index.
        ASSERT_LE(fixed.position, block->entityStarts.size()) << fixed.block;
        const std::size_t start = block->entityStarts[fixed.position - 1];
        const auto expected = ExpectedEntity(fixed.entity);
        // Compares only as many lines as the expected entity has, so a polyline is compared
        // through its SEQEND and the lines after it are left to other tests.
        const std::vector<std::string> written(lines.begin() + start,
                                               lines.begin() + start + expected.size());
        EXPECT_EQ(written, expected) << fixed.block << " " << fixed.position;
    }
}

TEST(BlockLibrary, WaterCarriesTangentsWithoutTheFlagOnItsFifthAndFifteenthStrokes) {
    const Block* water = FindBlock("WATER");
    ASSERT_NE(water, nullptr);
    // WATER is sixteen strokes, each a polyline of four vertices, and every vertex has a bulge.
    ASSERT_EQ(water->entities.size(), 16u);
    for (std::size_t k = 0; k < 16; ++k) {
        const auto& vertices = water->entities[k].vertices;
        ASSERT_EQ(vertices.size(), 4u);
        int flagged = 0;
        for (const Entity& v : vertices) {
            EXPECT_FALSE(v.Get(" 42").empty());
            if (!v.Get(" 70").empty()) ++flagged;
        }
        // Exactly one vertex in each stroke carries a 70 group.
        EXPECT_EQ(flagged, 1) << "stroke " << k + 1;
        const Entity& fourth = vertices[3];
        // On strokes 5 and 15 only (k = 4 and 14), the fourth vertex has a 50 tangent but no 70
        // flag. On every other stroke the fourth vertex has neither, or has both.
        bool loneTangent = fourth.Get(" 70").empty() && !fourth.Get(" 50").empty();
        EXPECT_EQ(loneTangent, k == 4 || k == 14) << "stroke " << k + 1;
        if (loneTangent) {
            EXPECT_EQ(fourth.Get(" 50"), "69.723706");
        }
    }
}

}  // namespace
}  // namespace zondar
