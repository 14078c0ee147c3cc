// A site from an archive: the box, the tiles chosen by their headers alone, and the drawing cut
// to the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/clipped_drawing.h"
#include "core/measure_text.h"
#include "core/tile_selection.h"
#include "core/translator.h"
#include "dxf/number_format.h"
#include "test_support.h"

namespace zondar {
namespace {

using test::ReadFile;
using test::RecordingDisplay;
using test::TempDir;
using test::Tile;
using test::WriteFile;

// Whichever diagonal pair of corners is given, and in either order, FromCorners sorts them into
// west ≤ east and south ≤ north.
TEST(SiteBox, CornersInAnyOrderMakeOneBox) {
    for (const auto& [e0, n0, e1, n1] :
         std::vector<std::array<double, 4>>{{530100, 180100, 530600, 180400},
                                            {530600, 180400, 530100, 180100},
                                            {530100, 180400, 530600, 180100},
                                            {530600, 180100, 530100, 180400}}) {
        const SiteBox box = SiteBox::FromCorners(e0, n0, e1, n1);
        EXPECT_EQ(box.West, 530100);
        EXPECT_EQ(box.South, 180100);
        EXPECT_EQ(box.East, 530600);
        EXPECT_EQ(box.North, 180400);
        EXPECT_EQ(box.Text(), "530100,180100,530600,180400");
    }
    // Text writes each coordinate without trailing zeros, so 3 becomes "3" and 10.1 becomes
    // "10.1".
    EXPECT_EQ(SiteBox::FromCorners(0.5, -2.25, 10.1, 3).Text(), "0.5,-2.25,10.1,3");
    // Extents set both the drawing extents and the limits from the box, southwest corner as
    // minimum and northeast as maximum.
    const DrawingExtents extents = SiteBox::FromCorners(1, 2, 3, 4).Extents();
    EXPECT_EQ(extents.ExtMin.x, 1);
    EXPECT_EQ(extents.LimMin.y, 2);
    EXPECT_EQ(extents.ExtMax.x, 3);
    EXPECT_EQ(extents.LimMax.y, 4);
}

// Every call in a line of text, the coordinates as the drawing writes them.
class RecordingSink : public DrawingSink {
public:
    // Records only the minimum extent and the maximum limit, which is enough to tell which box or
    // tile set them.
    void Begin(const DrawingExtents& extents, LayerNaming) override {
        calls.push_back(
            "Begin " +
            At({static_cast<double>(extents.ExtMin.x), static_cast<double>(extents.ExtMin.y)}) +
            " " +
            At({static_cast<double>(extents.LimMax.x), static_cast<double>(extents.LimMax.y)}));
    }
    void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) override {
        std::string call = "Polyline " + std::string(layer);
        for (const PlanePoint& vertex : vertices) call += " " + At(vertex);
        calls.push_back(call);
    }
    // Converts hundredths back to units before formatting, so 10077 is written 100.77. The call is
    // labelled "Hundredths" so a test can tell which overload the clipper used.
    void Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) override {
        std::string call = "Hundredths " + std::string(layer);
        for (const HundredthsPoint& vertex : vertices) {
            call += " " +
                    At({static_cast<double>(vertex.x) / 100, static_cast<double>(vertex.y) / 100});
        }
        calls.push_back(call);
    }
    void Insert(std::string_view layer, std::string_view block, PlanePoint at, double,
                std::optional<long double>) override {
        calls.push_back("Insert " + std::string(layer) + " " + std::string(block) + " " + At(at));
    }
    void Point(std::string_view layer, PlanePoint at) override {
        calls.push_back("Point " + std::string(layer) + " " + At(at));
    }
    void Text(std::string_view layer, PlanePoint start, long double, std::string_view text,
              long double) override {
        calls.push_back("Text " + std::string(layer) + " " + std::string(text) + " " + At(start));
    }
    void Finish() override { calls.push_back("Finish"); }

    // Formats to two decimals, the same text the drawing writes for a coordinate.
    static std::string At(PlanePoint p) { return FormatFixed(p.x, 2) + "," + FormatFixed(p.y, 2); }

    std::vector<std::string> calls;
};

// A 100-unit square from 100,100 to 200,200, shared by the line cases and most point cases.
const SiteBox kBox = SiteBox::FromCorners(100, 100, 200, 200);

struct LineCase {
    const char* name;
    std::vector<PlanePoint> line;
    std::vector<std::string> parts;  // the calls that reach the drawing
};

// In the "to the hundredth" case, the segment 90,100 to 103,101 meets x = 100 at t = 10/13. That
// gives y = 100 + 10/13 ≈ 100.769, written 100.77. In each "touching" case, contact only at the
// edge or a corner from outside yields no part at all.
const std::vector<LineCase> kLineCases = {
    {"inside, as it came", {{110, 110}, {190, 190}}, {"Polyline L 110.00,110.00 190.00,190.00"}},
    {"on the edges all round, as it came",
     {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}},
     {"Polyline L 100.00,100.00 200.00,100.00 200.00,200.00 100.00,200.00 100.00,100.00"}},
    {"outside", {{0, 0}, {50, 50}, {300, 50}}, {}},
    {"around the box without meeting it", {{90, 90}, {210, 90}, {210, 210}, {90, 210}}, {}},
    {"across it twice, two parts",
     {{50, 150}, {250, 150}, {250, 120}, {50, 120}},
     {"Polyline L 100.00,150.00 200.00,150.00", "Polyline L 200.00,120.00 100.00,120.00"}},
    {"out from inside and back, two parts",
     {{150, 150}, {250, 150}, {250, 160}, {150, 160}},
     {"Polyline L 150.00,150.00 200.00,150.00", "Polyline L 200.00,160.00 150.00,160.00"}},
    {"through two corners", {{50, 50}, {250, 250}}, {"Polyline L 100.00,100.00 200.00,200.00"}},
    {"crossing exactly where the segment says, to the hundredth",
     {{90, 100}, {103, 101}, {103, 300}},
     {"Polyline L 100.00,100.77 103.00,101.00 103.00,200.00"}},
    {"along an edge between two segments outside",
     {{90, 150}, {100, 150}, {100, 180}, {90, 180}},
     {"Polyline L 100.00,150.00 100.00,180.00"}},
    {"out through a vertex on the edge",
     {{150, 150}, {100, 150}, {50, 150}},
     {"Polyline L 150.00,150.00 100.00,150.00"}},
    {"in through a vertex on the edge",
     {{50, 150}, {100, 150}, {150, 150}},
     {"Polyline L 100.00,150.00 150.00,150.00"}},
    {"touching the edge at a vertex from outside", {{50, 150}, {100, 150}, {50, 160}}, {}},
    {"touching a corner from outside", {{50, 150}, {100, 200}, {50, 250}}, {}},
    {"a vertex repeated on the edge from outside",
     {{50, 150}, {100, 150}, {100, 150}, {50, 150}},
     {}},
};

TEST(ClippedDrawing, LinesAreCutAtTheEdgeOfTheBox) {
    for (const LineCase& c : kLineCases) {
        RecordingSink sink;
        ClippedDrawing clipped(sink, kBox);
        clipped.Polyline("L", std::span<const PlanePoint>(c.line));
        EXPECT_EQ(sink.calls, c.parts) << c.name;

        // A line in hundredths is cut the same; one left whole goes on in hundredths.
        std::vector<HundredthsPoint> hundredths;
        // Rounds every vertex to the nearest hundredth, so the same path can be given to the
        // hundredths overload.
        for (const PlanePoint& p : c.line) {
            hundredths.push_back({static_cast<std::int64_t>(std::llround(p.x * 100)),
                                  static_cast<std::int64_t>(std::llround(p.y * 100))});
        }
        RecordingSink inHundredths;
        ClippedDrawing clippedHundredths(inHundredths, kBox);
        clippedHundredths.Polyline("L", std::span<const HundredthsPoint>(hundredths));
        std::vector<std::string> expected = c.parts;
        // A line whose vertices are all inside the box goes on in hundredths. The expected call's
        // first 8 characters, "Polyline", become "Hundredths". Lines that are cut come out as
        // ordinary Polyline calls in either case.
        const bool whole =
            std::all_of(c.line.begin(), c.line.end(), [](PlanePoint p) { return kBox.Holds(p); });
        if (whole) expected.front().replace(0, 8, "Hundredths");
        EXPECT_EQ(inHundredths.calls, expected) << c.name << " in hundredths";
    }
}

// A symbol, a point or a name is kept when the point the drawing writes, to the hundredth, is
// inside the box or on its edge: what a reader of the whole drawing sees in the box. The
// rounding is the number format's, on the exact binary value: 99.995 is stored just above and
// written 100.00, 200.005 just below and written 200.00.
TEST(ClippedDrawing, SymbolsPointsAndNamesWrittenInsideOrOnTheEdgeAreKept) {
    // A site with real-sized coordinates, where the binary rounding of values such as 412299.995
    // decides the written hundredth.
    const SiteBox site = SiteBox::FromCorners(412300, 287200, 412800, 287800);
    const struct {
        SiteBox box;
        PlanePoint at;
        bool kept;
    } cases[] = {
        {kBox, {150, 150}, true},
        {kBox, {100, 150}, true},
        {kBox, {200, 200}, true},
        {kBox, {100, 100}, true},
        {kBox, {99.99, 150}, false},
        {kBox, {200.01, 150}, false},
        {kBox, {150, 100.005}, true},
        // Outside, but written on the edge.
        {kBox, {150, 99.999}, true},
        {kBox, {150, 200.001}, true},
        {kBox, {99.995, 150}, true},
        {kBox, {200.005, 150}, true},
        {kBox, {99.996, 99.996}, true},
        // Written beyond the edge, a few thousandths from it.
        {kBox, {99.994, 150}, false},
        {kBox, {150, 200.0051}, false},
        {kBox, {200.006, 200}, false},
        // A corner of a site: the symbol written at 412300.00,287800.00 is on it.
        {site, {412299.999, 287799.999}, true},
        {site, {412299.995, 287500}, false},  // stored just below, written 412299.99
        {site, {412800.005, 287500}, false},  // stored just above, written 412800.01
        {site, {412800.004, 287800.004}, true},
    };
    for (const auto& c : cases) {
        // The case agrees with the drawing's own text of the point.
        const double x = std::stod(FormatFixed(c.at.x, 2));
        const double y = std::stod(FormatFixed(c.at.y, 2));
        ASSERT_EQ(c.kept,
                  x >= c.box.West && x <= c.box.East && y >= c.box.South && y <= c.box.North)
            << RecordingSink::At(c.at);
        RecordingSink sink;
        ClippedDrawing clipped(sink, c.box);
        // The symbol, point and name all sit at one point, so each case expects all three calls or
        // none.
        clipped.Insert("S", "BLOCK", c.at, 0.13, std::nullopt);
        clipped.Point("P", c.at);
        clipped.Text("N", c.at, 2.5, "NAME", 0);
        const std::string at = RecordingSink::At(c.at);
        const std::vector<std::string> kept = {"Insert S BLOCK " + at, "Point P " + at,
                                               "Text N NAME " + at};
        EXPECT_EQ(sink.calls, c.kept ? kept : std::vector<std::string>{}) << at;
    }
}

TEST(ClippedDrawing, TheExtentsAreTheBox) {
    RecordingSink sink;
    ClippedDrawing clipped(sink, kBox);
    DrawingExtents tile;
    tile.ExtMin = tile.LimMin = {0, 0};
    tile.ExtMax = tile.LimMax = {500, 500};
    // The tile's own 0..500 extents are passed in, but the Begin that reaches the sink carries the
    // box's 100..200.
    clipped.Begin(tile, LayerNaming::Standard);
    clipped.Finish();
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"Begin 100.00,100.00 200.00,200.00", "Finish"}));
}

// A feature record or two, so that a tile is more than its header.
const std::vector<std::string> kFeatures = {"15000001        00110%",
                                            "2100000110001000100000200 0%"};

// Builds an archive with tiles of scales 1250, 2500 and 10000 at several folder depths and in
// mixed letter case. It also holds two files that are not tiles: a text file and a ".ntf.bak" copy
// of a real tile.
class TileSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "archive" / "b" / "deeper");
        std::filesystem::create_directories(dir.path() / "archive" / "c");
        Put("archive/tq3080sw.ntf", Tile(kFeatures, 1250, 530000, 180000));
        Put("archive/b/TQ3080SE.NTF", Tile(kFeatures, 1250, 530500, 180000));
        Put("archive/b/deeper/tq3180.Ntf", Tile(kFeatures, 2500, 531000, 179000));
        Put("archive/c/tq4090.ntf", Tile(kFeatures, 10000, 540000, 190000));
        Put("archive/c/notes.txt", "not a tile");
        Put("archive/c/tq3080sw.ntf.bak", Tile(kFeatures, 1250, 530000, 180000));
    }
    void Put(const std::string& name, const std::string& bytes) {
        WriteFile(dir.File(name), bytes);
    }
    // A path as the search of the folders spells it, with the platform's separators.
    std::string Path(const std::string& name) const {
        // make_preferred turns the "/" in each name into the platform separator, so expected paths
        // match those the folder search returns.
        return (dir.path() / std::filesystem::path(name).make_preferred()).string();
    }

    TempDir dir;
};

// Order is by plain comparison of full paths, so "b/TQ3080SE.NTF" sorts before "b/deeper/…"
// because 'T' sorts before 'd'. Both sort before "tq3080sw.ntf" at the archive's top level.
// Edge-only or corner-only contact selects nothing: the box starting at 530500 meets se but not
// sw, whose east edge is 530500.
TEST_F(TileSelectionTest, TilesWhoseSquaresMeetTheBoxInTheOrderOfTheirFullPaths) {
    const std::string archive = Path("archive");
    const std::string sw = Path("archive/tq3080sw.ntf");
    const std::string se = Path("archive/b/TQ3080SE.NTF");
    const std::string large = Path("archive/b/deeper/tq3180.Ntf");
    const std::string far = Path("archive/c/tq4090.ntf");
    const struct {
        const char* name;
        SiteBox box;
        std::vector<std::string> tiles;
    } cases[] = {
        {"inside one tile", SiteBox::FromCorners(530100, 180100, 530200, 180200), {sw}},
        {"across two tiles of one scale",
         SiteBox::FromCorners(530400, 180100, 530600, 180200),
         {se, sw}},
        {"across tiles of two scales",
         SiteBox::FromCorners(531200, 179900, 530300, 180300),
         {se, large, sw}},
        {"touching a tile's edge only", SiteBox::FromCorners(530500, 180100, 530600, 180200), {se}},
        {"touching a tile's corner only", SiteBox::FromCorners(529000, 179000, 530000, 180000), {}},
        {"far off", SiteBox::FromCorners(542000, 192000, 543000, 193000), {far}},
        {"in no tile", SiteBox::FromCorners(600000, 100000, 600100, 100100), {}},
    };
    for (const auto& c : cases) {
        // The ".NTF" and ".Ntf" tiles are selected, and the text and .bak files leave Unread
        // empty. So those two files are passed over without being read as tiles.
        const TileSelection selection = SelectTiles({archive}, c.box);
        EXPECT_EQ(selection.Tiles, c.tiles) << c.name;
        EXPECT_TRUE(selection.Unread.empty()) << c.name;
    }
}

TEST_F(TileSelectionTest, ATileReachedTwiceIsTakenOnce) {
#ifndef _WIN32
    // Links need a privilege on Windows; there the same tile is reached through folders only.
    std::filesystem::create_symlink(Path("archive/tq3080sw.ntf"), Path("archive/c/link.ntf"));
    // A link to a folder is not followed: it could lead back to where it is.
    std::filesystem::create_directory_symlink(Path("archive"), Path("archive/c/loop"));
#endif
    const SiteBox box = SiteBox::FromCorners(530100, 180100, 530200, 180200);
    // The same file is given directly, through two folders and through a "../" spelling.
    const TileSelection selection =
        SelectTiles({Path("archive/tq3080sw.ntf"), Path("archive"), Path("archive/c"),
                     Path("archive/../archive/tq3080sw.ntf")},
                    box);
#ifndef _WIN32
    // All the routes end in one entry. The one kept is the link, whose path sorts before
    // archive/tq3080sw.ntf, and the folder link "loop" adds nothing.
    EXPECT_EQ(selection.Tiles, std::vector<std::string>{Path("archive/c/link.ntf")});
#else
    EXPECT_EQ(selection.Tiles, std::vector<std::string>{Path("archive/tq3080sw.ntf")});
#endif
    EXPECT_TRUE(selection.Unread.empty());
}

TEST_F(TileSelectionTest, TilesThatCannotBeReadAreNamedWithTheTranslationsMessage) {
    Put("archive/scale.ntf", Tile(kFeatures, 5000, 530000, 180000));
    std::string cut = Tile(kFeatures, 1250, 530000, 180000);
    // Keeps the tile only up to three characters past the first "00000", cutting it inside its
    // header.
    Put("archive/cut.ntf", cut.substr(0, cut.find("00000") + 3));
    Put("archive/headless.ntf", "01HELLO0%\r\n99END0%\r\n");
    const std::string missing = Path("missing.ntf");
    const TileSelection selection =
        SelectTiles({Path("archive"), missing}, SiteBox::FromCorners(0, 0, 1e7, 1e7));
    // The four readable tiles are the fixture's own; the wide box meets all of their squares.
    EXPECT_EQ(selection.Tiles.size(), 4u);
    std::vector<std::string> messages;
    for (const FileMessage& unread : selection.Unread) {
        messages.push_back(unread.NtfFileName + ": " + unread.Message);
    }
    // The unread files are reported in path order, and the missing file comes last, after
    // everything found in the archive.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  Path("archive/cut.ntf") + ": Error reading NTF file at line 2",
                  Path("archive/headless.ntf") + ": NTF file " + Path("archive/headless.ntf") +
                      " holds no section header record",
                  Path("archive/scale.ntf") +
                      ": Error reading NTF file at line 4: the survey scale 5000 is not one of "
                      "1250, 2500 and 10000",
                  missing + ": Cannot read NTF file " + missing + ": No such file or directory"}));

    // The translation of each says the same.
    RecordingDisplay display;
    FontTableMeasure measure;
    Translator translator(display, measure);
    for (const char* name : {"cut", "headless", "scale"}) {
        // Translating each unreadable tile fails once, and its file name and message must match an
        // entry that selection reported.
        const JobResult result = translator.RunTranslation(
            {Path("archive/" + std::string(name) + ".ntf")}, Path("out.dxf"), true);
        ASSERT_EQ(result.Failures.size(), 1u) << name;
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            result.Failures[0].NtfFileName + ": " + result.Failures[0].Message),
                  messages.end())
            << name;
    }
}

TEST_F(TileSelectionTest, OnlyTheHeaderIsReadHoweverFarIntoTheFileItIs) {
    // Comment records before the header push it across the first look at the file, at every
    // place in its three lines; a NUL byte after the header does not matter.
    const std::string header = test::SectionHeader(2500, 531000, 179000, 10);
    for (std::size_t before : {4000, 4050, 4090, 4096, 4100, 4200, 40000}) {
        std::string tile = "01ORDNANCE SURVEY     TEST TILE 0%\r\n";
        while (tile.size() + 40 < before) tile += "90" + std::string(36, 'C') + "0%\r\n";
        // A last comment record, sized before − size − 4 plus its 4-byte "0%\r\n" ending, makes
        // the header start exactly at byte offset `before`. The offsets 4090 to 4100 put that
        // start around 4096.
        tile += std::string(before - tile.size() - 4, 'x').replace(0, 2, "90") + "0%\r\n";
        tile += header + std::string(1, '\0') + "garbage";
        Put("far.ntf", tile);
        const TileSquare square = ReadTileSquare(Path("far.ntf"));
        EXPECT_EQ(square.Extents.ExtMin.x, 531000) << before;
        // The 2500-scale tile's origin is 179000, and its square ends 1000 above it at 180000.
        EXPECT_EQ(square.Extents.ExtMax.y, 180000) << before;
        EXPECT_EQ(square.SymbolScale, 0.25) << before;
    }
}

class RunSiteTest : public TileSelectionTest {
protected:
    RecordingDisplay display;
    FontTableMeasure measure;
    // Members are built in declaration order, so display and measure exist before the translator
    // that is given them.
    Translator translator{display, measure};
};

TEST_F(RunSiteTest, ABoxWithoutATileWritesNothingAndSaysSo) {
    const SiteBox box = SiteBox::FromCorners(600000, 100000, 600100, 100100);
    const JobResult result =
        translator.RunSite(SelectTiles({Path("archive")}, box), box, true, Path("site.dxf"), true);
    EXPECT_FALSE(result.Succeeded());
    ASSERT_EQ(result.Failures.size(), 1u);
    EXPECT_EQ(result.Failures[0].NtfFileName, "");
    EXPECT_EQ(result.Failures[0].Message,
              "no Land-Line tile meets the box 600000,100000,600100,100100");
    EXPECT_EQ(display.errors, std::vector<std::string>{result.Failures[0].Message});
    EXPECT_FALSE(std::filesystem::exists(Path("site.dxf")));
}

TEST_F(RunSiteTest, TheClippedDrawingHasTheBoxForItsExtentsAndOnlyWhatIsInIt) {
    Put("archive/c/headless.ntf", "01HELLO0%\r\n99END0%\r\n");
    // Each tile's symbol is 1 m east and 2 m north of its origin: inside the box for the two
    // tiles it meets.
    const SiteBox box = SiteBox::FromCorners(530000.5, 180000.5, 530600, 180100);
    const TileSelection selection = SelectTiles({Path("archive")}, box);
    const JobResult result = translator.RunSite(selection, box, true, Path("site.dxf"), true);
    EXPECT_EQ(result.FilesTranslated, 2);
    // Three files are attempted: the two tiles and the headless file, which becomes the one
    // failure.
    EXPECT_EQ(result.FilesAttempted, 3);
    ASSERT_EQ(result.Failures.size(), 1u);
    EXPECT_EQ(result.Failures[0].NtfFileName, Path("archive/c/headless.ntf"));
    const std::string site = ReadFile(Path("site.dxf"));
    // With clipping, the extents are the box's corners, 530000.50,180000.50 to 530600,180100. Each
    // tile's symbol sits at origin plus 1,2, which is inside the box.
    EXPECT_NE(site.find("$EXTMIN\r\n 10\r\n530000.50\r\n 20\r\n180000.50\r\n"), std::string::npos);
    EXPECT_NE(site.find("$LIMMAX\r\n 10\r\n530600.00\r\n 20\r\n180100.00\r\n"), std::string::npos);
    EXPECT_NE(site.find("BDYPOST\r\n 10\r\n530001.00\r\n 20\r\n180002.00"), std::string::npos);
    EXPECT_NE(site.find("BDYPOST\r\n 10\r\n530501.00\r\n 20\r\n180002.00"), std::string::npos);

    // Whole tiles without --clip: the union of their squares.
    const JobResult whole = translator.RunSite(selection, box, false, Path("whole.dxf"), true);
    EXPECT_EQ(whole.FilesTranslated, 2);
    const std::string merged = ReadFile(Path("whole.dxf"));
    EXPECT_NE(merged.find("$EXTMAX\r\n 10\r\n531000.00\r\n 20\r\n180500.00\r\n"),
              std::string::npos);
    // The following job draws whole tiles again.
    EXPECT_EQ(
        translator.RunMerge({Path("archive/tq3080sw.ntf")}, Path("one.dxf"), true).FilesTranslated,
        1);
    // A merge run afterwards on the same translator takes its single tile's own origin as the
    // minimum extent, not the box.
    EXPECT_NE(ReadFile(Path("one.dxf")).find("$EXTMIN\r\n 10\r\n530000.00\r\n 20\r\n180000.00"),
              std::string::npos);
}

}  // namespace
}  // namespace zondar
