// A tile translated into a receiver of the caller's: the calls it receives are those that write
// the tile's drawing, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/measure_text.h"
#include "core/stop_request.h"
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

// Hands every call to a DXF drawing in memory, and notes whether the drawing was finished.
class DrawingInMemory : public DrawingSink {
public:
    DrawingInMemory() { out_.OpenInMemory(); }

    void Begin(const DrawingExtents& extents, LayerNaming naming) override {
        drawing_.Begin(extents, naming);
    }
    void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) override {
        drawing_.Polyline(layer, vertices);
    }
    void Insert(std::string_view layer, std::string_view block, PlanePoint at, double symbolScale,
                std::optional<long double> rotation) override {
        drawing_.Insert(layer, block, at, symbolScale, rotation);
    }
    void Point(std::string_view layer, PlanePoint at) override { drawing_.Point(layer, at); }
    void Text(std::string_view layer, PlanePoint start, long double height, std::string_view text,
              long double angle) override {
        drawing_.Text(layer, start, height, text, angle);
    }
    void Finish() override {
        drawing_.Finish();
        out_.Close();
        finished = true;
    }

    std::string Contents() const { return out_.Contents(); }
    bool finished = false;

private:
    DxfWriter out_;
    DxfDrawing drawing_{out_};
};

class TranslateIntoTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingDisplay display;
    FontTableMeasure measure;
    Translator translator{display, measure};
};

// Every tile of the test data and the examples, in both namings: the receiver's drawing and the
// drawing of the tile's text in memory are the job's, byte for byte, and the folder holds only
// the tile.
TEST_F(TranslateIntoTest, ReceivesTheCallsOfTheDrawing) {
    std::vector<std::string> tiles;
    for (const char* folder : {ZONDAR_TEST_DATA, ZONDAR_TEST_DATA "/../../examples"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".ntf") tiles.push_back(entry.path().string());
        }
    }
    ASSERT_GE(tiles.size(), 7u);
    for (const std::string& source : tiles) {
        for (const bool standard : {true, false}) {
            SCOPED_TRACE(source + (standard ? " standard" : " descriptive"));
            const std::string tile = dir.File("tile.ntf");
            std::filesystem::copy_file(source, tile,
                                       std::filesystem::copy_options::overwrite_existing);
            DrawingInMemory received;
            ASSERT_TRUE(translator.TranslateInto(tile, standard, received));
            EXPECT_TRUE(received.finished);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                    std::filesystem::directory_iterator()),
                      1);
            translator.RunTranslation({tile}, dir.File("tile.dxf"), standard);
            // Compared whole rather than printed: a drawing is many pages.
            const std::string written = ReadFile(dir.File("tile.dxf"));
            EXPECT_TRUE(received.Contents() == written);
            EXPECT_FALSE(received.Contents().empty());
            std::string inMemory;
            ASSERT_TRUE(translator.TranslateText(ReadFile(tile), standard, inMemory));
            EXPECT_TRUE(inMemory == written);
            std::filesystem::remove(dir.File("tile.dxf"));
        }
    }
    EXPECT_TRUE(display.errors.empty());
}

// A tile that cannot be read or ends too soon is reported as a job reports it, and its drawing
// is not finished; a stop ends it with no report.
TEST_F(TranslateIntoTest, FailuresAndStops) {
    std::string cutShort = Tile({"23000001        00010%", "2100000120001000000000000 0%"});
    cutShort.resize(cutShort.find("99END"));
    WriteFile(dir.File("short.ntf"), cutShort);
    WriteFile(dir.File("whole.ntf"),
              Tile({"23000001        00010%", "2100000120001000000000000 0%"}));
    const struct {
        std::string tile;
        bool stop;
        std::string message;  // the start of the report; none for a stop
    } cases[] = {
        {dir.File("gone.ntf"), false, "Cannot read NTF file " + dir.File("gone.ntf")},
        {dir.File("short.ntf"), false,
         "Error reading NTF file at line 6: the file ends before its end-of-transfer record "
         "\"99\""},
        {dir.File("whole.ntf"), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        StopRequest stop;
        if (c.stop) stop.Request();
        translator.SetStopRequest(&stop);
        display.errors.clear();
        DrawingInMemory received;
        EXPECT_FALSE(translator.TranslateInto(c.tile, true, received));
        EXPECT_FALSE(received.finished);
        if (c.message.empty()) {
            EXPECT_TRUE(display.errors.empty());
        } else {
            ASSERT_EQ(display.errors.size(), 1u);
            EXPECT_EQ(display.errors.front().substr(0, c.message.size()), c.message);
        }
        translator.SetStopRequest(nullptr);
    }
    // The translator goes on to translate the next tile whole.
    DrawingInMemory received;
    EXPECT_TRUE(translator.TranslateInto(dir.File("whole.ntf"), true, received));
    EXPECT_TRUE(received.finished);
}

}  // namespace
}  // namespace zondar
