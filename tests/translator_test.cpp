// The translation run over small tiles: records, continuation, failures and what the display
// is told.
#include "core/translator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/measure_text.h"
#include "dxf/dxf_errors.h"
#include "test_support.h"

namespace zondar {
namespace {

using test::DxfLines;
using test::ReadFile;
using test::RecordingDisplay;
using test::TempDir;
using test::Tile;
using test::WriteFile;

// The lines between the opening of the ENTITIES section and its end.
std::vector<std::string> EntityLines(const std::string& dxf) {
    std::vector<std::string> lines = DxfLines(dxf);
    for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
        if (lines[i] == " 0" && lines[i + 1] == "SECTION" && lines[i + 2] == " 2" &&
            lines[i + 3] == "ENTITIES") {
            std::vector<std::string> entities(lines.begin() + static_cast<long>(i) + 4,
                                              lines.end());
            if (entities.size() >= 4) entities.resize(entities.size() - 4);
            return entities;
        }
    }
    return {};
}

class TranslatorTest : public ::testing::Test {
protected:
    // Translates one tile with the single-file job and returns the DXF text.
    std::string Translate(const std::string& ntf, bool standard = true) {
        WriteFile(dir.File("tile.ntf"), ntf);
        translator.RunTranslation({dir.File("tile.ntf")}, dir.File("tile.dxf"), standard);
        return ReadFile(dir.File("tile.dxf"));
    }

    TempDir dir;
    RecordingDisplay display;
    FontTableMeasure measure;
    Translator translator{display, measure};
};

TEST_F(TranslatorTest, LineFeatureBecomesAPolylineOnItsLayer) {
    const std::string dxf = Translate(
        Tile({"23000001        00010%", "2100000120003000000000000 050000000000 050000050000 0%"}));
    const std::vector<std::string> expected = {
        " 0",  "POLYLINE",  "8",   "G8010001",  "66",  "   1",      "10",  "0.00",
        "20",  "0.00",      "30",  "0.00",      " 0",  "VERTEX",    "  8", "G8010001",
        " 10", "530000.00", " 20", "180000.00", " 30", "0.00",      " 0",  "VERTEX",
        "  8", "G8010001",  " 10", "530500.00", " 20", "180000.00", " 30", "0.00",
        " 0",  "VERTEX",    "  8", "G8010001",  " 10", "530500.00", " 20", "180500.00",
        " 30", "0.00",      " 0",  "SEQEND",    "  8", "G8010001"};
    EXPECT_EQ(EntityLines(dxf), expected);
    EXPECT_TRUE(display.errors.empty());
    EXPECT_TRUE(dxf.ends_with("0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
}

TEST_F(TranslatorTest, PointFeaturesInsertTheirSymbol) {
    const std::string dxf =
        Translate(Tile({"15000002OR00045000690%", "2100000110001030500030000 0%",
                        "15000003        00110%", "2100000210001000100000200 0%"},
                       2500, 400000, 100000));
    const std::vector<std::string> expected = {
        " 0",  "INSERT",    " 8",  "G8010069", " 2",  "FLARROW", " 10", "400305.00",
        " 20", "100300.00", " 41", "0.25",     " 42", "0.25",    " 50", "45.0",
        " 0",  "INSERT",    " 8",  "G8010011", " 2",  "BDYPOST", " 10", "400001.00",
        " 20", "100002.00", " 41", "0.25",     " 42", "0.25",    " 50", "0"};
    EXPECT_EQ(EntityLines(dxf), expected);
}

TEST_F(TranslatorTest, PointWithoutASymbolBecomesAPoint) {
    // An insertion of a nameless block is rejected by CAD readers; the point stays visible.
    const std::string dxf =
        Translate(Tile({"15000001        07770%", "2100000110001030000030000 0%",
                        "2100000210001030100030000 0%"}));
    const std::vector<std::string> expected = {
        " 0", "POINT", " 8", "G8010777", " 10", "530300.00", " 20", "180300.00",
        " 0", "POINT", " 8", "G801",     " 10", "530301.00", " 20", "180300.00"};
    EXPECT_EQ(EntityLines(dxf), expected);
}

TEST_F(TranslatorTest, NameWithItsPositionBecomesAText) {
    const std::string dxf = Translate(
        Tile({"11000005100011HIGH STREET0%", "120001025000000%", "2100002110001015000015000 0%"}),
        false);
    const std::vector<std::string> expected = {
        " 0",  "TEXT", " 8", "Rd_Names",    " 10", "530150.00", " 20", "180150.00",
        " 40", "2.50", " 1", "HIGH STREET", " 50", "0.00",      " 7",  "STANDARD"};
    EXPECT_EQ(EntityLines(dxf), expected);
}

TEST_F(TranslatorTest, PendingNameWaitsForAPointGeometry) {
    const std::string dxf =
        Translate(Tile({"11000005100005ABCDEFGHIJ0%", "120001025000000%", "23000010        00300%",
                        "2100001420002001000001000 002000002000 0%", "2100002110001015000015000 0%",
                        "2100002210001016000016000 0%"}));
    const std::vector<std::string> lines = EntityLines(dxf);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "POLYLINE");
    EXPECT_EQ(lines[3], "G8010030");
    const auto text = std::find(lines.begin(), lines.end(), "TEXT");
    ASSERT_NE(text, lines.end());
    EXPECT_EQ(*(text + 2), "G801");  // the feature code was cleared by the line geometry
    EXPECT_EQ(*(text + 10), "ABCDE");
    const auto insert = std::find(text, lines.end(), "POINT");
    EXPECT_NE(insert, lines.end()) << "the second point is no longer a name";
}

TEST_F(TranslatorTest, GeometryRecordsAndWhatTheyReset) {
    const std::string dxf = Translate(Tile(
        {// A turned symbol, then a second point geometry with no point record of its own.
         "15000001OR00359900690%", "2100000110001000100000100 0%", "2100000210001000200000200 0%",
         // A geometry of neither kind writes nothing but clears the feature.
         "15000003OR00045000110%", "2100000330001000300000300 0%", "2100000410001000400000400 0%",
         // Pair counts of one, zero and less give the first pair alone.
         "23000005        00300%", "2100000520001000500000500 000600000600 0%",
         "23000006        00300%", "2100000620000000700000700 000800000800 0%",
         "23000007        00300%", "210000072-001000900000900 001000001000 0%",
         // A second section header and an attribute record are counted and change nothing.
         "07TQ9999XX  110000620000000010000002000000100000009990000000999000000000000000%",
         "14000001DT0015000%", "15000008        00110%", "2100000810001001000001000 0%"}));
    const std::vector<std::string> lines = EntityLines(dxf);
    auto value = [&](std::size_t entity, const std::string& code) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i] == " 0" && lines[i + 1] != "VERTEX" && lines[i + 1] != "SEQEND") ++seen;
            if (seen == entity + 1 && lines[i] == code) return lines[i + 1];
        }
        return std::string("(none)");
    };
    EXPECT_EQ(value(0, " 50"), "359.9");
    EXPECT_EQ(value(1, " 0"), "POINT");  // the code was cleared with the first geometry
    EXPECT_EQ(value(2, " 0"), "POINT");  // and again by the geometry of neither kind
    EXPECT_EQ(value(2, " 8"), "G801");
    for (std::size_t polyline = 3; polyline <= 5; ++polyline) {
        EXPECT_EQ(value(polyline, " 0"), "POLYLINE");
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VERTEX"), 3);
    // Features after the second section header keep the first one's origin.
    EXPECT_EQ(value(6, " 10"), "530010.00");
    EXPECT_EQ(value(6, " 50"), "0");
    EXPECT_TRUE(display.errors.empty());
    EXPECT_EQ(translator.Counters().RecordsRead, 16);
}

TEST_F(TranslatorTest, ContinuationLinesJoinIntoOneRecord) {
    // Pairs from cols 14-25, 27-38 and 40-51; the record spans three lines and the name
    // record's length runs past the joined record, whose end mark is no part of the name.
    const std::string dxf =
        Translate(Tile({"23000001        00010%", "2100000120003000000000000 001000000100 1%",
                        "00002000000200 0%", "11000014100067Royal Borough of 1%", "00Kensington0%",
                        "120001030000000%", "2100003010001020000026000 0%"}));
    const std::vector<std::string> lines = EntityLines(dxf);
    const std::vector<std::string> firstVertexXs = {lines[17], lines[27], lines[37]};
    EXPECT_EQ(firstVertexXs, (std::vector<std::string>{"530000.00", "530010.00", "530020.00"}));
    const auto text = std::find(lines.begin(), lines.end(), "TEXT");
    ASSERT_NE(text, lines.end());
    EXPECT_EQ(*(text + 10), "Royal Borough of Kensington");
    EXPECT_TRUE(display.errors.empty());
    // After the three-line record the progress names its last line.
    EXPECT_EQ(display.Calls("SetProgress ")[1], "SetProgress 6");
}

TEST_F(TranslatorTest, OnlyATrueEndMarkContinues) {
    // A blank behind "1%" is no continuation; "1%" ends the text only when "0%" follows later.
    const std::string dxf =
        Translate(Tile({"23000001        00010%", "2100000120002000000000000 000100000100 1% "}));
    EXPECT_EQ(EntityLines(dxf).size(), 2u * 6 + 2u * 10 + 4u);
}

TEST_F(TranslatorTest, SectionHeaderOnTheFirstLineIsNotFound) {
    const std::string tile = Tile({"23000001        00010%", "2100000120001000000000000 0%"});
    const std::string withoutFirstLine = tile.substr(tile.find("\r\n") + 2);
    // Without a section header from the second line on, the file has none at all.
    WriteFile(dir.File("tile.ntf"), withoutFirstLine);
    translator.RunTranslation({dir.File("tile.ntf")}, dir.File("tile.dxf"), true);
    EXPECT_FALSE(std::filesystem::exists(dir.File("tile.dxf")));
    EXPECT_EQ(display.errors, std::vector<std::string>{"NTF file " + dir.File("tile.ntf") +
                                                       " holds no section header record"});
}

// Without a section header a tile has no origin and no scale: it fails, names itself, and an
// earlier drawing of its name stays.
TEST_F(TranslatorTest, FileWithoutSectionHeaderIsAFailure) {
    for (const char* tile :
         {"01HEADER0%\r\n02X0%\r\n99END0%\r\n07NEVER0%\r\n", "01HEADER0%\r\n99"}) {
        SCOPED_TRACE(tile);
        display = {};
        WriteFile(dir.File("tile.ntf"), tile);
        WriteFile(dir.File("tile.dxf"), "an earlier drawing");
        const JobResult result =
            translator.RunTranslation({dir.File("tile.ntf")}, dir.File("tile.dxf"), true);
        const std::string message =
            "NTF file " + dir.File("tile.ntf") + " holds no section header record";
        EXPECT_EQ(display.errors, std::vector<std::string>{message});
        ASSERT_EQ(result.Failures.size(), 1u);
        EXPECT_EQ(result.Failures[0].NtfFileName, dir.File("tile.ntf"));
        EXPECT_EQ(result.FilesTranslated, 0);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(display.Calls("SetFilesTranslated").back(), "SetFilesTranslated 0");
        EXPECT_EQ(ReadFile(dir.File("tile.dxf")), "an earlier drawing");
    }
}

struct FailureCase {
    const char* name;
    std::vector<std::string> records;
    const char* message;
};

TEST_F(TranslatorTest, ReadingFailuresNameTheLine) {
    // The header takes lines 2-4 and the records start at line 5.
    const FailureCase cases[] = {
        {"blank pair count",
         {"23000001        00010%", "21000001200  000000000000 0%"},
         "Error reading NTF file at line 6"},
        {"blank pair count of a point",
         {"2100000110    000000000000 0%"},
         "Error reading NTF file at line 5"},
        {"short coordinate",
         {"2100000120002000000000000 0001 0%"},
         "Error reading NTF file at line 5"},
        {"more pairs than the record holds",
         {"2100000120009000000000000 0%"},
         "Error reading NTF file at line 5"},
        {"comma in a height",
         {"11000001100003ABC0%", "1200010,5000000%"},
         "Error reading NTF file at line 6"},
        {"blank behind a text length", {"1100000110003 ABC0%"}, "Error reading NTF file at line 5"},
        {"orientation that is no number",
         {"15000002ORxxinf!00690%"},
         "Error reading NTF file at line 5"},
        {"continuation into the last line",
         {"2100000120002000000000000 1%", "00000100000100 1%"},
         "Error reading NTF file at line 7: the file ends before its end-of-transfer record "
         "\"99\""},
    };
    for (const FailureCase& c : cases) {
        RecordingDisplay caseDisplay;
        Translator caseTranslator(caseDisplay, measure);
        WriteFile(dir.File("bad.ntf"), Tile(c.records));
        caseTranslator.RunTranslation({dir.File("bad.ntf")}, dir.File("bad.dxf"), true);
        ASSERT_EQ(caseDisplay.errors.size(), 1u) << c.name;
        EXPECT_EQ(caseDisplay.errors[0], c.message) << c.name;
        EXPECT_EQ(caseDisplay.Calls("SetFilesTranslated").back(), "SetFilesTranslated 0") << c.name;
        EXPECT_EQ(caseDisplay.calls.back(), "SelectionOn") << c.name;
    }
}

// A tile that fails leaves no drawing of its own, and a drawing that was there before stays as
// it was: nothing cut short ever sits under a drawing's name.
TEST_F(TranslatorTest, FailedTilesLeaveNoDrawingAndKeepAnEarlierOne) {
    std::string cutShort = Tile({"23000001        00010%", "2100000120001000000000000 0%"});
    cutShort.resize(cutShort.find("99END"));
    std::string badMultiplier = Tile({});
    badMultiplier.replace(badMultiplier.find("\r\n") + 2 + 20, 10, "00000000x0");
    const struct {
        std::string ntf;
        const char* message;
    } cases[] = {
        {cutShort,
         "Error reading NTF file at line 6: the file ends before its end-of-transfer record "
         "\"99\""},
        {badMultiplier, "Error reading NTF file at line 4"},  // the header's last line
        {Tile({"15000001        00110%", "2100000110001000100000200 0%"}, 5000),
         "Error reading NTF file at line 4: the survey scale 5000 is not one of 1250, 2500 and "
         "10000"},
    };
    for (const auto& c : cases) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(c.message) + (earlier ? ", over an earlier drawing" : ""));
            std::filesystem::remove(dir.File("tile.dxf"));
            if (earlier) WriteFile(dir.File("tile.dxf"), "the earlier drawing");
            display.errors.clear();
            WriteFile(dir.File("tile.ntf"), c.ntf);
            translator.RunTranslation({dir.File("tile.ntf")}, dir.File("tile.dxf"), true);
            EXPECT_EQ(display.errors, std::vector<std::string>{c.message});
            if (earlier)
                EXPECT_EQ(ReadFile(dir.File("tile.dxf")), "the earlier drawing");
            else
                EXPECT_FALSE(std::filesystem::exists(dir.File("tile.dxf")));
            for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
                EXPECT_NE(entry.path().extension(), ".part") << entry.path();
            }
        }
    }
}

TEST_F(TranslatorTest, ChecksOfTheJob) {
    translator.RunTranslation({}, "", true);
    translator.RunTranslation({"a.ntf"}, "", true);
    const std::vector<std::string> expected = {"HideComplete",
                                               "ShowError Land-Line file(s) not selected!",
                                               "HideComplete", "ShowError DXF file not selected!"};
    EXPECT_EQ(display.calls, expected);
}

TEST_F(TranslatorTest, CountersAreShownOnEveryTenth) {
    std::vector<std::string> records;
    for (int i = 0; i < 25; ++i) {
        records.push_back("15000001        00110%");
        records.push_back("2100000110001000100000200 0%");
    }
    Translate(Tile(records));
    EXPECT_EQ(display.Calls("SetRecordsRead"),
              (std::vector<std::string>{
                  "SetRecordsRead 0", "SetRecordsRead 10", "SetRecordsRead 20", "SetRecordsRead 30",
                  "SetRecordsRead 40", "SetRecordsRead 50", "SetRecordsRead 50"}));
    // The file's end shows its totals, which the tenths alone would leave at 20.
    EXPECT_EQ(display.Calls("SetEntitiesCreated"),
              (std::vector<std::string>{"SetEntitiesCreated 0", "SetEntitiesCreated 10",
                                        "SetEntitiesCreated 20", "SetEntitiesCreated 25"}));
    EXPECT_EQ(display.Calls("SetProgressRange"), (std::vector<std::string>{"SetProgressRange 55"}));
    EXPECT_EQ(translator.Counters().RecordsRead, 50);
    EXPECT_EQ(translator.Counters().EntitiesCreated, 25);
    // The counters belong to one job: a second job counts from 0 again.
    display.calls.clear();
    Translate(Tile(records));
    EXPECT_EQ(display.Calls("SetRecordsRead").at(1), "SetRecordsRead 10");
    EXPECT_EQ(translator.Counters().RecordsRead, 50);
    EXPECT_EQ(translator.Counters().EntitiesCreated, 25);
}

// The counts the display is shown for each tile, in the order shown: for every tile the records
// read and the entities created, each list from the first count after the tile starts.
struct ShownCounts {
    std::vector<int> records;
    std::vector<int> entities;
};

// Splits the display's calls into tiles: the job shows 0 records as each tile starts.
std::vector<ShownCounts> CountsByTile(const RecordingDisplay& display) {
    std::vector<ShownCounts> tiles;
    for (const std::string& call : display.calls) {
        if (call == "SetRecordsRead 0") tiles.emplace_back();
        if (tiles.empty()) continue;
        const auto number = [&call] { return std::stoi(call.substr(call.rfind(' ') + 1)); };
        if (call.starts_with("SetRecordsRead ")) tiles.back().records.push_back(number());
        if (call.starts_with("SetEntitiesCreated ")) tiles.back().entities.push_back(number());
    }
    return tiles;
}

// 0, then every tenth up to the total, then the total: what a tile that counts from 0 shows.
std::vector<int> CountFromZero(int total) {
    std::vector<int> shown = {0};
    for (int tenth = 10; tenth <= total; tenth += 10) shown.push_back(tenth);
    shown.push_back(total);
    return shown;
}

// Nothing of a tile's counts reaches the next: each tile of a batch shows its own from 0, on
// every tenth, and ends on its totals, in a batch of drawings, in one drawing of the tiles and
// tile by tile into a receiver.
TEST_F(TranslatorTest, EachTileOfABatchCountsFromZeroToItsTotals) {
    const std::string examples = ZONDAR_TEST_DATA "/../../examples/";
    const std::vector<std::string> tiles = {examples + "tq3080sw.ntf", examples + "tq3181ne.ntf",
                                            examples + "tq38se.ntf"};
    // Each tile's totals, translated alone by a translator of its own.
    std::vector<TranslationCounters> totals;
    for (const std::string& path : tiles) {
        RecordingDisplay quiet;
        Translator alone(quiet, measure);
        ASSERT_EQ(alone.RunTranslation({path}, dir.File("alone.dxf"), true).FilesTranslated, 1);
        totals.push_back(alone.Counters());
        // A tile that does not pass ten records and ten entities would show no tick to check.
        ASSERT_GT(totals.back().RecordsRead, 20) << path;
        ASSERT_GT(totals.back().EntitiesCreated, 20) << path;
    }
    const auto expectEachFromZero = [&](const char* way) {
        const std::vector<ShownCounts> shown = CountsByTile(display);
        ASSERT_EQ(shown.size(), tiles.size()) << way;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(shown[i].records, CountFromZero(totals[i].RecordsRead)) << way << tiles[i];
            EXPECT_EQ(shown[i].entities, CountFromZero(totals[i].EntitiesCreated))
                << way << tiles[i];
        }
        EXPECT_EQ(translator.Counters().RecordsRead, totals.back().RecordsRead) << way;
        EXPECT_EQ(translator.Counters().EntitiesCreated, totals.back().EntitiesCreated) << way;
    };

    TempDir out;
    EXPECT_EQ(translator.RunTranslation(tiles, out.path().string(), true).FilesTranslated, 3);
    expectEachFromZero("a batch of drawings: ");

    display = {};
    EXPECT_EQ(translator.RunMerge(tiles, out.File("site.dxf"), true).FilesTranslated, 3);
    expectEachFromZero("one drawing of the tiles: ");

    // Into a receiver the job shows no zeros of its own before each tile, nor its name.
    class Nothing : public DrawingSink {
        void Begin(const DrawingExtents&, LayerNaming) override {}
        void Polyline(std::string_view, std::span<const PlanePoint>) override {}
        void Polyline(std::string_view, std::span<const HundredthsPoint>) override {}
        void Insert(std::string_view, std::string_view, PlanePoint, double,
                    std::optional<long double>) override {}
        void Point(std::string_view, PlanePoint) override {}
        void Text(std::string_view, PlanePoint, long double, std::string_view,
                  long double) override {}
        void Finish() override {}
    } nothing;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        display = {};
        ASSERT_TRUE(translator.TranslateInto(tiles[i], true, nothing));
        std::vector<int> records = CountFromZero(totals[i].RecordsRead);
        records.erase(records.begin());
        std::vector<int> entities = CountFromZero(totals[i].EntitiesCreated);
        entities.erase(entities.begin());
        EXPECT_EQ(display.Calls("SetRecordsRead"), [&] {
            std::vector<std::string> calls;
            for (int n : records) calls.push_back("SetRecordsRead " + std::to_string(n));
            return calls;
        }()) << tiles[i];
        EXPECT_EQ(display.Calls("SetEntitiesCreated").size(), entities.size()) << tiles[i];
        EXPECT_EQ(display.Calls("SetEntitiesCreated").front(), "SetEntitiesCreated 10");
        EXPECT_EQ(translator.Counters().EntitiesCreated, totals[i].EntitiesCreated);
    }
}

// A receiver that fails on its n-th entity with the exception that `fail` throws.
class FailingSink : public DrawingSink {
public:
    FailingSink(int n, std::function<void()> fail) : left_(n), fail_(std::move(fail)) {}
    void Begin(const DrawingExtents&, LayerNaming) override {}
    void Polyline(std::string_view, std::span<const PlanePoint>) override { Entity(); }
    void Polyline(std::string_view, std::span<const HundredthsPoint>) override { Entity(); }
    void Insert(std::string_view, std::string_view, PlanePoint, double,
                std::optional<long double>) override {
        Entity();
    }
    void Point(std::string_view, PlanePoint) override { Entity(); }
    void Text(std::string_view, PlanePoint, long double, std::string_view, long double) override {
        Entity();
    }
    void Finish() override {}

private:
    void Entity() {
        if (--left_ == 0) fail_();
    }
    int left_;
    std::function<void()> fail_;
};

// What fails is told in our words: a failure of ours shown as it is, anything that nothing
// expected as an internal failure that names the tile and the line reached, never with the
// library's text.
TEST_F(TranslatorTest, AFailureNothingExpectedIsToldInOurWords) {
    // Entities from line 5 on, one every two lines: the third is made at line 10.
    std::vector<std::string> records;
    for (int i = 0; i < 6; ++i) {
        records.push_back("15000001        00110%");
        records.push_back("2100000110001000100000200 0%");
    }
    WriteFile(dir.File("tile.ntf"), Tile(records));
    const std::string unexpected = "Error translating " + dir.File("tile.ntf") +
                                   " at line 10: an unexpected internal failure; no drawing was "
                                   "written";
    const struct {
        const char* name;
        std::function<void()> fail;
        std::string message;
    } cases[] = {
        {"a library's length error",
         [] { throw std::length_error("basic_string::_M_replace_aux"); }, unexpected},
        {"a library's range error", [] { throw std::out_of_range("vector::_M_range_check"); },
         unexpected},
        {"something that is no exception", [] { throw 42; }, unexpected},
        {"no memory", [] { throw std::bad_alloc(); },
         "not enough memory to translate " + dir.File("tile.ntf")},
        {"a failure of ours", [] { throw DxfWriteError("Error writing DXF file x.dxf: gone"); },
         "Error writing DXF file x.dxf: gone"},
    };
    for (const auto& c : cases) {
        RecordingDisplay caseDisplay;
        Translator caseTranslator(caseDisplay, measure);
        FailingSink sink(3, c.fail);
        EXPECT_FALSE(caseTranslator.TranslateInto(dir.File("tile.ntf"), true, sink)) << c.name;
        EXPECT_EQ(caseDisplay.errors, std::vector<std::string>{c.message}) << c.name;
        // The counts shown end on what the tile reached.
        EXPECT_EQ(caseDisplay.Calls("SetEntitiesCreated").back(), "SetEntitiesCreated 2") << c.name;
    }
}

TEST_F(TranslatorTest, SingleFileJobTellsTheDisplayInOrder) {
    Translate(Tile({"23000001        00010%", "2100000120001000000000000 0%"}));
    std::vector<std::string> calls;
    for (const std::string& call : display.calls) {
        if (call.rfind("SetProgress ", 0) != 0) calls.push_back(call);
    }
    const std::vector<std::string> expected = {
        "HideComplete",       "SelectionOff",         "SetFilesTranslated 0",
        "SetRecordsRead 0",   "SetEntitiesCreated 0", "ShowTranslating " + dir.File("tile.ntf"),
        "SetProgressRange 7", "SetRecordsRead 2",     "SetEntitiesCreated 1",
        "ShowComplete",       "SetFilesTranslated 1", "SelectionOn"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(display.Calls("SetProgress ").back(), "SetProgress 0");
}

TEST_F(TranslatorTest, BatchGoesOnAfterAFailedFile) {
    TempDir out;
    WriteFile(dir.File("tq1234.ntf"),
              Tile({"15000001        00110%", "2100000110001000100000200 0%"}));
    WriteFile(dir.File("bad1.ntf"), Tile({"2100000110    000000000000 0%"}));
    WriteFile(dir.File("tq1235.ntf"),
              Tile({"11000001100003ABC0%", "120001025000000%", "2100000110001000100000200 0%"}));
    const int done = translator
                         .RunTranslation({dir.File("tq1234.ntf"), dir.File("bad1.ntf"),
                                          dir.File("missing.ntf"), dir.File("tq1235.ntf")},
                                         out.path().string(), true)
                         .FilesTranslated;
    EXPECT_EQ(done, 2);
    EXPECT_EQ(display.Calls("SetFilesTranslated"),
              (std::vector<std::string>{"SetFilesTranslated 0", "SetFilesTranslated 1",
                                        "SetFilesTranslated 1", "SetFilesTranslated 1",
                                        "SetFilesTranslated 2"}));
    ASSERT_EQ(display.errors.size(), 2u);
    EXPECT_EQ(display.errors[0], "Error reading NTF file at line 5");
    EXPECT_EQ(display.errors[1],
              "Cannot read NTF file " + dir.File("missing.ntf") + ": No such file or directory");
    // The pending name of nothing leaks: the second good tile's text is its own.
    const std::string second = ReadFile(out.File("tq1235.dxf"));
    EXPECT_NE(second.find("\r\nABC\r\n"), std::string::npos);
    EXPECT_TRUE(ReadFile(out.File("tq1234.dxf")).ends_with("EOF\r\n"));
    EXPECT_FALSE(std::filesystem::exists(out.File("missing.dxf")));
    EXPECT_EQ(display.calls.back(), "SelectionOn");
}

TEST_F(TranslatorTest, FeatureStateStartsAfreshForEveryFile) {
    // A name left pending by one file, and a line cut off by a failure, stay in that file.
    TempDir out;
    WriteFile(dir.File("a1.ntf"),
              Tile({"11000001100003ABC0%", "120001025000000%", "23000001        00010%",
                    "2100000120003000000000000 001000000100 0%"}));
    WriteFile(dir.File("b1.ntf"), Tile({"15000001        00110%", "2100000110001000100000200 0%",
                                        "23000001        00010%", "2100000120001000000000000 0%"}));
    translator.RunTranslation({dir.File("a1.ntf"), dir.File("b1.ntf")}, out.path().string(), true);
    const std::vector<std::string> lines = EntityLines(ReadFile(out.File("b1.dxf")));
    EXPECT_EQ(lines[1], "INSERT");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VERTEX"), 1);
}

TEST_F(TranslatorTest, OutputThatIsAnInputIsRefused) {
    const std::string tile = Tile({"15000001        00110%", "2100000110001000100000200 0%"});
    WriteFile(dir.File("tile.ntf"), tile);
    std::vector<std::string> outputs = {dir.File("tile.ntf"), dir.File("./tile.ntf")};
#ifdef _WIN32
    // Windows: other letter cases and separators; making a link takes a privilege there.
    outputs.push_back(dir.File("TILE.NTF"));
    outputs.push_back(dir.path().string() + "/tile.ntf");
#else
    std::filesystem::create_symlink(dir.File("tile.ntf"), dir.File("link.dxf"));
    outputs.push_back(dir.File("link.dxf"));
#endif
    for (const std::string& output : outputs) {
        RecordingDisplay caseDisplay;
        Translator caseTranslator(caseDisplay, measure);
        caseTranslator.RunTranslation({dir.File("tile.ntf")}, output, true);
        ASSERT_EQ(caseDisplay.errors.size(), 1u) << output;
        EXPECT_NE(caseDisplay.errors[0].find("choose another DXF file"), std::string::npos);
        EXPECT_EQ(ReadFile(dir.File("tile.ntf")), tile) << output;
    }
}

TEST_F(TranslatorTest, FailedWriteIsReportedAsAWriteError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    WriteFile(dir.File("tile.ntf"),
              Tile({"15000001        00110%", "2100000110001000100000200 0%"}));
    const int done =
        translator.RunTranslation({dir.File("tile.ntf")}, "/dev/full", true).FilesTranslated;
    EXPECT_EQ(done, 0);
    ASSERT_EQ(display.errors.size(), 1u);
    EXPECT_EQ(display.errors[0], "Error writing DXF file /dev/full: No space left on device");
    EXPECT_EQ(display.Calls("SetFilesTranslated").back(), "SetFilesTranslated 0");
}

TEST_F(TranslatorTest, OutputThatCannotBeCreatedNamesTheReason) {
    WriteFile(dir.File("tile.ntf"), Tile({}));
    translator.RunTranslation({dir.File("tile.ntf")}, dir.File("no/such/folder/x.dxf"), true);
    ASSERT_EQ(display.errors.size(), 1u);
    EXPECT_EQ(display.errors[0],
              "Cannot create DXF file " + dir.File("no/such/folder/x.dxf") + ": no such folder");
    EXPECT_EQ(display.calls.back(), "SelectionOn");
}

TEST_F(TranslatorTest, InputThatIsAFolderIsReported) {
    std::filesystem::create_directory(dir.File("folder.ntf"));
    translator.RunTranslation({dir.File("folder.ntf")}, dir.File("x.dxf"), true);
    ASSERT_EQ(display.errors.size(), 1u);
    EXPECT_EQ(display.errors[0],
              "Cannot read NTF file " + dir.File("folder.ntf") + ": Is a directory");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.dxf")));
}

TEST_F(TranslatorTest, LineEndsOfEveryKindAndNulEndTheText) {
    std::string tile = Tile({"15000001        00110%", "2100000110001000100000200 0%"});
    std::string mixed;
    bool toggle = false;
    for (std::size_t i = 0; i < tile.size(); ++i) {
        if (tile.compare(i, 2, "\r\n") == 0) {
            mixed += toggle ? "\r" : "\n";
            toggle = !toggle;
            ++i;
        } else {
            mixed += tile[i];
        }
    }
    EXPECT_NE(Translate(mixed).find("BDYPOST"), std::string::npos);
    EXPECT_TRUE(display.errors.empty());

    RecordingDisplay nulDisplay;
    Translator nulTranslator(nulDisplay, measure);
    std::string cut = tile;
    cut.insert(cut.find("99END"), std::string("\0", 1));
    // Not "nul.ntf": on Windows that names the null device, in any folder.
    WriteFile(dir.File("cut.ntf"), cut);
    nulTranslator.RunTranslation({dir.File("cut.ntf")}, dir.File("cut.dxf"), true);
    ASSERT_EQ(nulDisplay.errors.size(), 1u);
    EXPECT_EQ(
        nulDisplay.errors[0],
        "Error reading NTF file at line 6: the file ends before its end-of-transfer record \"99\"");
}

// A tile is read in pieces of half a mebibyte: a CR LF pair split between two of them is one
// line end, and a NUL in a later piece still ends the text.
TEST_F(TranslatorTest, ATileLargerThanAReadPieceKeepsItsLines) {
    constexpr std::size_t kPiece = 512 * 1024;
    std::vector<std::string> records;
    for (std::size_t size = 0; size < kPiece + 4096; size += 54) {
        records.push_back("15000001        00110%");
        records.push_back("2100000110001000100000200 0%");
    }
    std::string tile = Tile(records);
    // Pad the header's first line so that a CR LF pair falls across the end of the first piece.
    const std::size_t pairAt = tile.find("\r\n", kPiece - 64);
    tile.insert(1, std::string(kPiece - 1 - pairAt, ' '));
    ASSERT_EQ(tile.compare(kPiece - 1, 2, "\r\n"), 0);
    const auto lines = std::count(tile.begin(), tile.end(), '\n');
    Translate(tile);
    EXPECT_TRUE(display.errors.empty());
    EXPECT_EQ(display.Calls("SetProgressRange"),
              (std::vector<std::string>{"SetProgressRange " + std::to_string(lines)}));

    RecordingDisplay nulDisplay;
    Translator nulTranslator(nulDisplay, measure);
    std::string cut = tile;
    cut[tile.find("\r\n", kPiece + 100) + 2] = '\0';
    WriteFile(dir.File("cut.ntf"), cut);
    nulTranslator.RunTranslation({dir.File("cut.ntf")}, dir.File("cut.dxf"), true);
    ASSERT_EQ(nulDisplay.errors.size(), 1u);
    const auto linesBeforeNul = std::count(cut.begin(), cut.begin() + cut.find('\0'), '\n');
    EXPECT_EQ(nulDisplay.Calls("SetProgressRange"),
              (std::vector<std::string>{"SetProgressRange " + std::to_string(linesBeforeNul)}));
}

}  // namespace
}  // namespace zondar
