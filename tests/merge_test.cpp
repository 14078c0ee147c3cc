// One drawing from several tiles: its bytes against the tiles' own drawings, the tiles that fail,
// the tiles given twice, a stop, and the drawing's own failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/measure_text.h"
#include "core/translator.h"
#include "dxf/drawing.h"
#include "dxf/dxf_writer.h"
#include "test_support.h"

namespace zondar {
namespace {

using test::ReadFile;
using test::RecordingDisplay;
using test::TempDir;
using test::Tile;
using test::WriteFile;

const std::string kEntitiesStart = " 0\r\nSECTION\r\n 2\r\nENTITIES\r\n";
const std::string kEnd = "0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// A symbol, a line, a placed name, and a name left pending at the end of the tile, which must
// not reach the next tile.
std::vector<std::string> Features(const std::string& name) {
    return {
        "15000001        00110%",       "2100000110001000100000200 0%",
        "23000002        00010%",       "2100000220003000000000000 050000000000 050000050000 0%",
        "11000003100003" + name + "0%", "120001025000000%",
        "2100000310001030000030000 0%", "11000004100003XYZ0%"};
}

// Tiles of both scales that meet at their edges, and one to the south-east at 1:2500.
const std::string kWest = Tile(Features("WST"), 1250, 530000, 180000);
const std::string kEast = Tile(Features("EST"), 1250, 530500, 180000);
const std::string kLarge = Tile(Features("LRG"), 2500, 531000, 179000);

// The text of the ENTITIES section of a drawing: what lies between its opening and its end.
std::string EntitiesOf(const std::string& dxf) {
    const std::size_t start = dxf.find(kEntitiesStart);
    if (start == std::string::npos || !dxf.ends_with(kEnd)) return "(not a drawing)";
    const std::size_t from = start + kEntitiesStart.size();
    return dxf.substr(from, dxf.size() - kEnd.size() - from);
}

// The union of the squares of kWest, kEast and kLarge.
const DrawingExtents kSite = {
    {530000, 179000}, {532000, 180500}, {530000, 179000}, {532000, 180500}};

class MergeTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& ntf) {
        WriteFile(dir.File(name), ntf);
        return dir.File(name);
    }
    // The drawing of one tile translated alone.
    std::string Alone(const std::string& ntfPath, bool standard) {
        RecordingDisplay quiet;
        Translator alone(quiet, measure);
        alone.RunTranslation({ntfPath}, dir.File("alone.dxf"), standard);
        return ReadFile(dir.File("alone.dxf"));
    }
    // The drawing that the tiles make together: the prologue of the union of their squares, the
    // ENTITIES of each drawing alone in order, the end.
    std::string Expected(const std::vector<std::string>& ntfPaths, const DrawingExtents& extents,
                         bool standard) {
        DxfWriter out;
        out.OpenInMemory();
        DxfDrawing drawing(out);
        drawing.Begin(extents, standard ? LayerNaming::Standard : LayerNaming::Descriptive);
        for (const std::string& path : ntfPaths) out.Raw(EntitiesOf(Alone(path, standard)));
        drawing.Finish();
        out.Close();
        return out.Contents();
    }
    void ExpectNoTemporaryFiles() {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_NE(entry.path().extension(), ".part") << entry.path();
            EXPECT_FALSE(entry.path().filename().string().starts_with(".zondar")) << entry.path();
        }
    }

    TempDir dir;
    RecordingDisplay display;
    FontTableMeasure measure;
    Translator translator{display, measure};
};

TEST_F(MergeTest, TilesFollowOnePrologueAsTheirOwnDrawingsHaveThem) {
    const std::vector<std::string> tiles = {Write("west.ntf", kWest), Write("east.ntf", kEast),
                                            Write("large.ntf", kLarge)};
    for (const bool standard : {true, false}) {
        SCOPED_TRACE(standard ? "standard names" : "descriptive names");
        display.calls.clear();
        const JobResult result = translator.RunMerge(tiles, dir.File("site.dxf"), standard);
        EXPECT_EQ(result.FilesTranslated, 3);
        EXPECT_TRUE(result.Succeeded());
        EXPECT_TRUE(display.errors.empty());
        const std::string merged = ReadFile(dir.File("site.dxf"));
        EXPECT_EQ(merged, Expected(tiles, kSite, standard));
        // Each insertion keeps the symbol scale of its own tile.
        EXPECT_NE(merged.find("BDYPOST\r\n 10\r\n530001.00\r\n 20\r\n180002.00\r\n 41\r\n0.13\r\n"),
                  std::string::npos);
        EXPECT_NE(merged.find("BDYPOST\r\n 10\r\n531001.00\r\n 20\r\n179002.00\r\n 41\r\n0.25\r\n"),
                  std::string::npos);
        ExpectNoTemporaryFiles();
        EXPECT_EQ(display.Calls("SetFilesTranslated"),
                  (std::vector<std::string>{"SetFilesTranslated 0", "SetFilesTranslated 1",
                                            "SetFilesTranslated 2", "SetFilesTranslated 3",
                                            "SetFilesTranslated 3"}));
        EXPECT_EQ(
            display.Calls("ShowTranslating"),
            (std::vector<std::string>{"ShowTranslating " + tiles[0], "ShowTranslating " + tiles[1],
                                      "ShowTranslating " + tiles[2]}));
        EXPECT_EQ(display.calls.back(), "SelectionOn");
    }
}

TEST_F(MergeTest, OneTileMergedIsItsOwnDrawing) {
    const std::string tile = Write("large.ntf", kLarge);
    translator.RunMerge({tile}, dir.File("site.dxf"), true);
    EXPECT_EQ(ReadFile(dir.File("site.dxf")), Alone(tile, true));
}

// A tile that fails is left out, its square too, and named with its message; the others make
// the drawing as if it had never been given.
TEST_F(MergeTest, TilesThatFailAreLeftOut) {
    std::string cutShort = Tile(Features("CUT"), 10000, 600000, 300000);
    cutShort.resize(cutShort.find("99END"));
    // More entities than the writer holds, so that some reach the scratch file before the end.
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i) {
        for (const std::string& record : Features("BIG")) many.push_back(record);
    }
    std::string longCutShort = Tile(many, 1250, 600000, 300000);
    longCutShort.resize(longCutShort.find("99END"));
    const struct {
        const char* name;
        std::string ntf;  // empty: no such file
        std::string message;
        bool translated;
    } cases[] = {
        {"cut short after its entities", cutShort,
         "Error reading NTF file at line 12: the file ends before its end-of-transfer record "
         "\"99\"",
         false},
        {"cut short after megabytes of entities", longCutShort,
         "Error reading NTF file at line 40004: the file ends before its end-of-transfer record "
         "\"99\"",
         false},
        {"unknown scale", Tile(Features("SCL"), 5000, 600000, 300000),
         "Error reading NTF file at line 4: the survey scale 5000 is not one of 1250, 2500 and "
         "10000",
         false},
        {"missing", "", "Cannot read NTF file {ntf}: No such file or directory", false},
        {"without a section header", "01HEADER0%\r\n99END0%\r\n",
         "NTF file {ntf} holds no section header record", false},
    };
    const std::string west = Write("west.ntf", kWest);
    const std::string large = Write("large.ntf", kLarge);
    const std::string good = Expected({west, large}, kSite, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.File("odd.ntf"));
        if (!c.ntf.empty()) Write("odd.ntf", c.ntf);
        RecordingDisplay caseDisplay;
        Translator caseTranslator(caseDisplay, measure);
        const JobResult result =
            caseTranslator.RunMerge({west, dir.File("odd.ntf"), large}, dir.File("site.dxf"), true);
        EXPECT_EQ(ReadFile(dir.File("site.dxf")), good);
        EXPECT_EQ(result.FilesAttempted, 3);
        EXPECT_EQ(result.FilesTranslated, c.translated ? 3 : 2);
        std::string message = c.message;
        if (const std::size_t at = message.find("{ntf}"); at != std::string::npos) {
            message.replace(at, 5, dir.File("odd.ntf"));
        }
        if (c.translated) {
            EXPECT_TRUE(result.Failures.empty());
        } else {
            ASSERT_EQ(result.Failures.size(), 1u);
            EXPECT_EQ(result.Failures[0].NtfFileName, dir.File("odd.ntf"));
            EXPECT_EQ(result.Failures[0].Message, message);
            EXPECT_EQ(caseDisplay.errors, std::vector<std::string>{message});
        }
        ExpectNoTemporaryFiles();
    }
}

// Whatever keeps the drawing from being whole leaves no drawing, and one that was there before
// stays as it was.
TEST_F(MergeTest, NoDrawingUnlessItIsWhole) {
    const std::string west = Write("west.ntf", kWest);
    const std::string east = Write("east.ntf", kEast);
    const std::string bad = Write("bad.ntf", Tile({"2100000110    000000000000 0%"}));
    std::filesystem::create_directory(dir.File("sub"));
#ifdef _WIN32
    // Windows as Wine gives it has no symbolic links; another hard link is the same file too.
    std::filesystem::create_hard_link(west, dir.File("link.ntf"));
#else
    std::filesystem::create_symlink(west, dir.File("link.ntf"));
#endif
    std::filesystem::create_hard_link(west, dir.File("hard.ntf"));
    const std::string twice =
        "Land-Line file {again} is the same file as " + west + "; one drawing takes each tile once";
    const struct {
        const char* name;
        std::vector<std::string> tiles;
        std::string output;
        std::string path;  // the tile the message names
        std::string message;
        int stopAtTile;  // the tile at whose start Stop is pressed; 0 for none
    } cases[] = {
        {"the same path twice", {west, east, west}, "site.dxf", west, twice, 0},
        {"another spelling",
         {west, dir.File("sub/../west.ntf")},
         "site.dxf",
         dir.File("sub/../west.ntf"),
         twice,
         0},
        {"a symbolic link",
         {west, dir.File("link.ntf")},
         "site.dxf",
         dir.File("link.ntf"),
         twice,
         0},
        {"a hard link",
         {dir.File("hard.ntf"), east, west},
         "site.dxf",
         west,
         "Land-Line file " + west + " is the same file as " + dir.File("hard.ntf") +
             "; one drawing takes each tile once",
         0},
        {"every tile fails",
         {bad, dir.File("missing.ntf")},
         "site.dxf",
         bad,
         "Error reading NTF file at line 5",
         0},
        {"output that is an input",
         {west, east},
         "east.ntf",
         "",
         "DXF file " + east + " is the Land-Line file " + east +
             "; choose another DXF file so the input is not overwritten",
         0},
        {"output that cannot be created",
         {west, east},
         "no/such/site.dxf",
         "",
         "Cannot create DXF file " + dir.File("no/such/site.dxf") + ": no such folder",
         0},
        {"stopped in the second tile", {west, east}, "site.dxf", "", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File("site.dxf"), "the earlier drawing");
        std::string message = c.message;
        if (const std::size_t at = message.find("{again}"); at != std::string::npos) {
            message.replace(at, 7, c.path);
        }
        StopRequest stop;
        struct StoppingDisplay : RecordingDisplay {
            void ShowTranslating(const std::string& path) override {
                RecordingDisplay::ShowTranslating(path);
                if (++tiles == stopAtTile) stop->Request();
            }
            int tiles = 0;
            int stopAtTile = 0;
            StopRequest* stop = nullptr;
        } caseDisplay;
        caseDisplay.stopAtTile = c.stopAtTile;
        caseDisplay.stop = &stop;
        Translator caseTranslator(caseDisplay, measure);
        caseTranslator.SetStopRequest(&stop);
        const JobResult result = caseTranslator.RunMerge(c.tiles, dir.File(c.output), true);
        EXPECT_EQ(ReadFile(dir.File("site.dxf")), "the earlier drawing");
        EXPECT_EQ(result.FilesTranslated, 0);
        EXPECT_EQ(result.Stopped, c.stopAtTile > 0);
        if (message.empty()) {
            EXPECT_TRUE(result.Failures.empty());
        } else {
            ASSERT_FALSE(result.Failures.empty());
            EXPECT_EQ(result.Failures[0].NtfFileName, c.path);
            EXPECT_EQ(result.Failures[0].Message, message);
            EXPECT_EQ(caseDisplay.errors.front(), message);
        }
        EXPECT_EQ(ReadFile(west), kWest);
        EXPECT_EQ(ReadFile(east), kEast);
        ExpectNoTemporaryFiles();
    }
}

TEST_F(MergeTest, ChecksOfTheJob) {
    translator.RunMerge({}, dir.File("site.dxf"), true);
    translator.RunMerge({dir.File("a.ntf")}, "", true);
    EXPECT_EQ(display.errors, (std::vector<std::string>{"Land-Line file(s) not selected!",
                                                        "DXF file not selected!"}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("site.dxf")));
}

// A device is written in place; the scratch file then goes to the system's temporary folder.
TEST_F(MergeTest, DeviceOutput) {
    const std::string west = Write("west.ntf", kWest);
    const JobResult result = translator.RunMerge({west}, "/dev/null", true);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_TRUE(display.errors.empty());
}

}  // namespace
}  // namespace zondar
