// The preview apart from any toolkit: the view's geometry, what a picture of a view draws, how
// linetypes and symbols look at a scale, the reading of a drawing's tiles and what is said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/file_identity.h"
#include "core/measure_text.h"
#include "core/status_display.h"
#include "dxf/block_figures.h"
#include "window/preview_reading.h"
#include "window/preview_scene.h"
#include "window/scene_drawing.h"
#include "window/scene_view.h"

namespace zondar::window {
namespace {

constexpr ViewSize kSize{400, 300};

TEST(SceneViewTest, PixelsAndScenePointsAreEachOthersInverse) {
    const SceneView view{120, 80, 2.5};
    EXPECT_DOUBLE_EQ(view.ToPixels(120, 80, kSize).x, 200);
    EXPECT_DOUBLE_EQ(view.ToPixels(120, 80, kSize).y, 150);
    // North is up the picture.
    EXPECT_LT(view.ToPixels(120, 90, kSize).y, 150);
    const PlanePoint back = view.ToScene(view.ToPixels(17.5, -3.25, kSize), kSize);
    EXPECT_NEAR(back.x, 17.5, 1e-9);
    EXPECT_NEAR(back.y, -3.25, 1e-9);
}

TEST(SceneViewTest, FittingShowsTheWholeBoxCentred) {
    SceneBox square;
    square.Add(0, 0);
    square.Add(500, 500);
    const SceneView view = SceneView::Fitting(square, kSize);
    EXPECT_DOUBLE_EQ(view.centreX, 250);
    EXPECT_DOUBLE_EQ(view.centreY, 250);
    const SceneBox seen = view.Seen(kSize);
    EXPECT_LT(seen.x0, 0);
    EXPECT_GT(seen.x1, 500);
    EXPECT_LT(seen.y0, 0);
    EXPECT_GT(seen.y1, 500);
    // The narrower side of the picture decides, with a small margin.
    EXPECT_NEAR(view.pixelsPerMetre * 500, 0.95 * 300, 1e-9);
}

TEST(SceneViewTest, ZoomKeepsThePointUnderThePointerWithinItsLimits) {
    SceneBox square;
    square.Add(0, 0);
    square.Add(500, 500);
    const SceneView fitting = SceneView::Fitting(square, kSize);
    const ViewPoint pointer{310, 40};
    const PlanePoint under = fitting.ToScene(pointer, kSize);
    for (const double factor : {kZoomPerNotch, 1 / kZoomPerNotch, 7.0}) {
        const SceneView zoomed = fitting.ZoomedAbout(pointer, factor, square, kSize);
        EXPECT_NEAR(zoomed.pixelsPerMetre, fitting.pixelsPerMetre * factor, 1e-9);
        const PlanePoint still = zoomed.ToScene(pointer, kSize);
        EXPECT_NEAR(still.x, under.x, 1e-9);
        EXPECT_NEAR(still.y, under.y, 1e-9);
    }
    // Never so far out that the tile is a dot, nor closer than 2000 pixels a metre.
    EXPECT_NEAR(fitting.ZoomedAbout(pointer, 1e-6, square, kSize).pixelsPerMetre,
                fitting.pixelsPerMetre * 0.02, 1e-12);
    EXPECT_DOUBLE_EQ(fitting.ZoomedAbout(pointer, 1e9, square, kSize).pixelsPerMetre, 2000);
}

TEST(SceneViewTest, DraggingMovesTheDrawingWithThePointerAndArrowsStepAnEighth) {
    const SceneView view{100, 100, 4};
    const SceneView dragged = view.Dragged(40, -20);
    // What was under the pointer follows it.
    const ViewPoint before = view.ToPixels(100, 100, kSize);
    const ViewPoint after = dragged.ToPixels(100, 100, kSize);
    EXPECT_DOUBLE_EQ(after.x - before.x, 40);
    EXPECT_DOUBLE_EQ(after.y - before.y, -20);
    const SceneView stepped = view.Stepped(1, -1, kSize);
    EXPECT_DOUBLE_EQ(stepped.centreX, 100 + 400 * 0.125 / 4);
    EXPECT_DOUBLE_EQ(stepped.centreY, 100 - 300 * 0.125 / 4);
}

TEST(SceneDrawingTest, LinetypesHaveDashesInPixelsOnlyWhereTheyCanBeSeen) {
    EXPECT_TRUE(DashPattern("CONTINUOUS", 10).empty());
    EXPECT_TRUE(DashPattern("NO_SUCH_LINETYPE", 10).empty());
    // DASHED is 0.5 on, 0.25 off, at the drawing's linetype scale of 5.
    const std::vector<double> dashed = DashPattern("DASHED", 4);
    ASSERT_EQ(dashed.size(), 2u);
    EXPECT_DOUBLE_EQ(dashed[0], 0.5 * 5 * 4);
    EXPECT_DOUBLE_EQ(dashed[1], 0.25 * 5 * 4);
    // A dot is a pixel long.
    const std::vector<double> dots = DashPattern("DOT", 20);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_DOUBLE_EQ(dots[0], 1);
    // Too fine a pattern looks like a line, and is drawn as one.
    EXPECT_TRUE(DashPattern("DASHED", 0.5).empty());
}

TEST(SceneDrawingTest, LayerColoursAreThoseOfCadOnWhite) {
    EXPECT_EQ(LayerColour(1), (Rgb{255, 0, 0}));
    EXPECT_EQ(LayerColour(5), (Rgb{0, 0, 255}));
    // White, 7, and colours the table does not use are black on the white sheet.
    EXPECT_EQ(LayerColour(7), (Rgb{0, 0, 0}));
    EXPECT_EQ(LayerColour(0), (Rgb{0, 0, 0}));
}

// A scene of one 500 m tile from 530000 180000: two building lines and a tree symbol on their
// layers, a short dashed line, and a name.
PreviewScene KnownScene() {
    PreviewScene scene;
    DrawingExtents extents;
    extents.ExtMin = {530000, 180000};
    extents.ExtMax = {530500, 180500};
    scene.Begin(extents, LayerNaming::Standard);
    const PlanePoint building[] = {{530100, 180100}, {530400, 180100}};
    scene.Polyline("G8010001", building);
    const PlanePoint dashed[] = {{530050, 180450}, {530060, 180450}};
    scene.Polyline("G8010004", dashed);
    scene.Insert("G8010372", "TREEC", {530250, 180250}, 0.13, std::nullopt);
    const PlanePoint building2[] = {{530100, 180300}, {530100.0001, 180300.0001}, {530100, 180400}};
    scene.Polyline("G8010001", building2);
    scene.Text("G8011000", {530100, 180400}, 3, "HELLO", 0);
    scene.Finish();
    return scene;
}

struct Drawn {
    std::vector<std::pair<SceneDrawList::Stage, std::uint32_t>> entities;
};

Drawn DrawAll(SceneDrawList& list) {
    Drawn drawn;
    std::uint32_t index = 0;
    for (;;) {
        const SceneDrawList::Stage stage = list.CurrentStage();
        if (!list.Next(index)) break;
        drawn.entities.emplace_back(stage, index);
    }
    EXPECT_EQ(list.CurrentStage(), SceneDrawList::Stage::Done);
    return drawn;
}

TEST(SceneDrawingTest, AViewDrawsLinesThenSymbolsThenNamesLayerByLayer) {
    const PreviewScene scene = KnownScene();
    SceneDrawList list(scene, {}, SceneView::Fitting(scene.Square(), kSize), kSize);
    const Drawn drawn = DrawAll(list);
    using Stage = SceneDrawList::Stage;
    // Both building lines before the dashed line, on a layer of its own that came between.
    const std::vector<std::pair<Stage, std::uint32_t>> expected = {{Stage::Polylines, 0},
                                                                   {Stage::Polylines, 2},
                                                                   {Stage::Polylines, 1},
                                                                   {Stage::Inserts, 0},
                                                                   {Stage::Texts, 0}};
    EXPECT_EQ(drawn.entities, expected);
}

TEST(SceneDrawingTest, HiddenLayersAndWhatIsOutOfViewAreNotDrawn) {
    const PreviewScene scene = KnownScene();
    const SceneView fitting = SceneView::Fitting(scene.Square(), kSize);
    // The first layer met, the buildings, hidden.
    SceneDrawList hidden(scene, {false}, fitting, kSize);
    for (const auto& [stage, index] : DrawAll(hidden).entities) {
        EXPECT_FALSE(stage == SceneDrawList::Stage::Polylines && index != 1);
    }
    // Close up on the tree: only the tree, the lines far off.
    SceneDrawList close(scene, {}, SceneView{250, 250, 50}, kSize);
    const Drawn near = DrawAll(close);
    ASSERT_EQ(near.entities.size(), 1u);
    EXPECT_EQ(near.entities[0].first, SceneDrawList::Stage::Inserts);
    // Far out, a line of 10 m is less than a pixel and the name less than one too.
    SceneDrawList far(scene, {}, SceneView{250, 250, 0.05}, kSize);
    for (const auto& [stage, index] : DrawAll(far).entities) {
        EXPECT_NE(stage, SceneDrawList::Stage::Texts);
        EXPECT_FALSE(stage == SceneDrawList::Stage::Polylines && index == 1);
    }
}

TEST(SceneDrawingTest, SymbolsShrinkToADotAndThenToNothing) {
    const PreviewScene scene = KnownScene();
    const SceneInsert& tree = scene.Inserts().at(0);
    const BlockFigure& figure = SymbolFigures()[tree.block];
    EXPECT_EQ(figure.name, "TREEC");
    const double reach = FigureReach(figure);
    ASSERT_GT(reach, 0);
    const double pixelsPerMetreFor = 1 / (reach * tree.scale);  // a reach of one pixel
    EXPECT_EQ(LookOf(tree, 10 * pixelsPerMetreFor), SymbolLook::Figure);
    EXPECT_EQ(LookOf(tree, 2 * pixelsPerMetreFor), SymbolLook::Dot);
    EXPECT_EQ(LookOf(tree, 0.5 * pixelsPerMetreFor), SymbolLook::Hidden);
}

TEST(SceneDrawingTest, VerticesCloserThanAPixelMergeButTheLastStays) {
    const PreviewScene scene = KnownScene();
    const SceneView view{250, 250, 1};
    SceneDrawList list(scene, {}, view, kSize);
    std::vector<ViewPoint> pixels;
    list.PolylinePixels(2, pixels);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_DOUBLE_EQ(pixels.back().y, view.ToPixels(100, 400, kSize).y);
}

// What the window shows while it reads, kept for the test.
class ReadingDisplay : public SilentStatusDisplay, public PreviewReadingDisplay {
public:
    void ShowError(const std::string& message) override { errors_ += message; }
    void ShowReading(const std::string& ntfPath) override { read.push_back(ntfPath); }
    std::string TakeErrors() override { return std::exchange(errors_, {}); }

    std::vector<std::string> read;

private:
    std::string errors_;
};

class PreviewReadingTest : public ::testing::Test {
protected:
    std::string Data(const char* name) { return std::string(ZONDAR_TEST_DATA) + "/" + name; }
    std::string Missing() { return ::testing::TempDir() + "/zondar_no_such_tile.ntf"; }

    ReadingDisplay display_;
    FontTableMeasure measure_;
    Translator translator_{display_, measure_};
    StopRequest stop_;
};

TEST_F(PreviewReadingTest, ATileThatFailsAddsNothingAndIsNamed) {
    const PreviewTile tile{{Data("small.ntf"), Missing()}, "/out/site.dxf"};
    const PreviewReading reading = ReadPreviewTiles(translator_, stop_, tile, true, display_);
    EXPECT_EQ(display_.read, tile.ntfPaths);
    ASSERT_TRUE(reading.scene);
    EXPECT_FALSE(reading.stopped);
    ASSERT_EQ(reading.problems.size(), 1u);
    // Among several tiles the problem names its tile.
    EXPECT_EQ(reading.problems[0].rfind(Missing() + ": ", 0), 0u) << reading.problems[0];
    EXPECT_GT(reading.problems[0].size(), Missing().size() + 2);

    // The same tile read alone gives the same scene.
    const PreviewReading alone = ReadPreviewTiles(
        translator_, stop_, PreviewTile{{Data("small.ntf")}, "/out/a.dxf"}, true, display_);
    ASSERT_TRUE(alone.scene);
    EXPECT_EQ(alone.scene->Polylines().size(), reading.scene->Polylines().size());
    EXPECT_EQ(alone.scene->Texts().size(), reading.scene->Texts().size());
    EXPECT_EQ(ShownNote(tile, reading, false), "/out/site.dxf, from " + Data("small.ntf") + " " +
                                                   Missing() +
                                                   "; not shown: " + reading.problems[0]);
}

TEST_F(PreviewReadingTest, NoTileReadShowsNothingAndSaysWhy) {
    const PreviewReading reading = ReadPreviewTiles(
        translator_, stop_, PreviewTile{{Missing()}, "/out/a.dxf"}, true, display_);
    EXPECT_FALSE(reading.scene);
    EXPECT_FALSE(reading.stopped);
    ASSERT_EQ(reading.problems.size(), 1u);
    // Alone, the problem is the message itself, not led by its tile's path.
    EXPECT_NE(reading.problems[0].rfind(Missing() + ": ", 0), 0u) << reading.problems[0];
    EXPECT_EQ(CannotShowNote(reading), "The drawing cannot be shown: " + reading.problems[0]);
}

TEST_F(PreviewReadingTest, AStopEndsTheReadingWithNoScene) {
    stop_.Request();
    translator_.SetStopRequest(&stop_);
    const PreviewReading reading = ReadPreviewTiles(
        translator_, stop_, PreviewTile{{Data("small.ntf"), Data("medium.ntf")}, "/o.dxf"}, true,
        display_);
    EXPECT_TRUE(reading.stopped);
    EXPECT_FALSE(reading.scene);
    EXPECT_EQ(display_.read.size(), 1u);
}

TEST(PreviewNotesTest, CoordinatesUnderThePointerIgnoreTheLocale) {
    // A locale that writes a decimal comma, where there is one.
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string restore = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(CursorNote({530123.456, 180000.5}), "E 530123.46  N 180000.50");
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(PreviewNotesTest, ATileWrittenAfterItsDrawingIsNoticed) {
    // A folder of the test's own, removed with what it holds.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("zondar_preview_changed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string ntf = (dir / "zondar_changed.ntf").string();
    const std::string dxf = (dir / "zondar_changed.dxf").string();
    std::ofstream(ntf) << "01\n";
    std::ofstream(dxf) << "0\nEOF\n";
    const auto written = std::filesystem::last_write_time(dxf);
    std::filesystem::last_write_time(ntf, written - std::chrono::hours(1));
    EXPECT_FALSE(ChangedSinceDrawing({{ntf}, dxf}));
    std::filesystem::last_write_time(ntf, written + std::chrono::seconds(2));
    EXPECT_TRUE(ChangedSinceDrawing({{ntf}, dxf}));
    // No drawing, nothing to compare with.
    EXPECT_FALSE(ChangedSinceDrawing({{ntf}, (dir / "zondar_no_drawing.dxf").string()}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zondar::window
