// The preview's view apart from any window: what the keys, the wheel and the pointer do to the
// view and the box, when a move is drawn at once and when only once the moves pause, where the
// last picture lands meanwhile, and the view of a picture saved at another size.
#include "window/preview_view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/site_box_drag.h"

namespace zondar::window {
namespace {

constexpr ViewSize kSize{400, 300};

// What the state has the window do, in order, with a clock the test moves.
class RecordingView : public PreviewViewDisplay {
public:
    void DrawPicture() override { calls.push_back("draw"); }
    void DrawNothing() override { calls.push_back("nothing"); }
    void DrawOnceSettled(bool keepHalfDrawn) override {
        calls.push_back(keepHalfDrawn ? "settle keeping" : "settle");
    }
    void Repaint() override { calls.push_back("repaint"); }
    void BoxDrawn(const std::optional<SiteBox>& drawn) override {
        calls.push_back(drawn ? "box" : "no box");
        box = drawn;
    }
    void PointerAt(std::optional<PlanePoint> grid) override { pointer = grid; }

    std::vector<std::string> calls;
    std::optional<SiteBox> box;
    std::optional<PlanePoint> pointer;
};

// A 500 m tile from 530000 180000.
PreviewScene TileScene() {
    PreviewScene scene;
    DrawingExtents extents;
    extents.ExtMin = {530000, 180000};
    extents.ExtMax = {530500, 180500};
    scene.Begin(extents, LayerNaming::Standard);
    const PlanePoint line[] = {{530100, 180100}, {530400, 180100}};
    scene.Polyline("G8010001", line);
    scene.Polyline("G8010002", line);
    scene.Finish();
    return scene;
}

class PreviewViewStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        state_.Resize(kSize);
        state_.SetScene(&scene_);
        state_.PictureDone();
        view_.calls.clear();
    }

    PreviewScene scene_ = TileScene();
    RecordingView view_;
    std::int64_t now_ = 1000;
    PreviewViewState state_{view_, [this] { return now_; }};
};

TEST_F(PreviewViewStateTest, ASceneIsShownWholeAndKeptWholeUntilTheUserMovesIt) {
    const SceneView fitting = SceneView::Fitting(scene_.Square(), kSize);
    EXPECT_EQ(state_.View(), fitting);
    EXPECT_EQ(state_.Shown(), std::vector<bool>(2, true));
    // A larger view shows the drawing whole again.
    state_.Resize({800, 600});
    EXPECT_EQ(state_.View(), SceneView::Fitting(scene_.Square(), {800, 600}));
    // Once moved, a resize keeps the view.
    EXPECT_TRUE(state_.Key(PreviewKey::Left));
    const SceneView moved = state_.View();
    state_.Resize({700, 500});
    EXPECT_EQ(state_.View(), moved);
    EXPECT_TRUE(state_.Key(PreviewKey::Fit));
    EXPECT_EQ(state_.View(), SceneView::Fitting(scene_.Square(), {700, 500}));
}

TEST_F(PreviewViewStateTest, KeysZoomAboutTheMiddleMoveAnEighthAndFit) {
    const SceneView start = state_.View();
    const struct {
        PreviewKey key;
        SceneView expected;
    } cases[] = {
        {PreviewKey::ZoomIn, start.ZoomedAbout({200, 150}, kZoomPerNotch, scene_.Square(), kSize)},
        {PreviewKey::ZoomOut,
         start.ZoomedAbout({200, 150}, 1 / kZoomPerNotch, scene_.Square(), kSize)},
        {PreviewKey::Left, start.Stepped(-1, 0, kSize)},
        {PreviewKey::Right, start.Stepped(1, 0, kSize)},
        {PreviewKey::Up, start.Stepped(0, 1, kSize)},
        {PreviewKey::Down, start.Stepped(0, -1, kSize)},
        {PreviewKey::Fit, start},
    };
    for (const auto& c : cases) {
        state_.SetView(start);
        EXPECT_TRUE(state_.Key(c.key)) << static_cast<int>(c.key);
        EXPECT_EQ(state_.View(), c.expected) << static_cast<int>(c.key);
    }
    // Escape is the view's only while there is a box to take away.
    EXPECT_FALSE(state_.WantsEscape());
    EXPECT_FALSE(state_.Key(PreviewKey::Escape));
}

TEST_F(PreviewViewStateTest, WithoutASceneTheViewTakesNoKeyNorWheel) {
    state_.SetScene(nullptr);
    EXPECT_EQ(view_.calls.back(), "nothing");
    for (const PreviewKey key : {PreviewKey::ZoomIn, PreviewKey::Fit, PreviewKey::Left}) {
        EXPECT_FALSE(state_.Key(key));
    }
    EXPECT_FALSE(state_.Wheel({10, 10}, 1));
    EXPECT_FALSE(state_.PictureView({800, 600}));
    state_.Move({10, 10});
    EXPECT_FALSE(view_.pointer);
}

TEST_F(PreviewViewStateTest, TheWheelZoomsAboutThePointerANotchAtATime) {
    const ViewPoint pointer{310, 40};
    const PlanePoint under = state_.GridAt(pointer);
    const double scale = state_.View().pixelsPerMetre;
    EXPECT_FALSE(state_.Wheel(pointer, 0));
    EXPECT_EQ(state_.View().pixelsPerMetre, scale);
    ASSERT_TRUE(state_.Wheel(pointer, 2));
    EXPECT_NEAR(state_.View().pixelsPerMetre, scale * kZoomPerNotch * kZoomPerNotch, 1e-9);
    EXPECT_NEAR(state_.GridAt(pointer).x, under.x, 1e-6);
    EXPECT_NEAR(state_.GridAt(pointer).y, under.y, 1e-6);
}

TEST_F(PreviewViewStateTest, APlainDragPansAndAShiftDragDrawsARoundedBox) {
    const SceneView start = state_.View();
    state_.Press({100, 100}, false);
    EXPECT_EQ(state_.Pointer(), PreviewPointer::Grabbing);
    state_.Move({140, 80});
    state_.Release({140, 80});
    EXPECT_EQ(state_.Pointer(), PreviewPointer::Hand);
    EXPECT_EQ(state_.View(), start.Dragged(40, -20));
    EXPECT_FALSE(state_.Box());

    const SceneView before = state_.View();
    const PlanePoint from = state_.GridAt({50, 50});
    state_.Press({50, 50}, true);
    EXPECT_EQ(state_.Pointer(), PreviewPointer::Cross);
    state_.Move({250, 200});
    ASSERT_TRUE(view_.box);
    state_.Release({250, 200});
    // A box drag does not pan, and its corners are those the pointer can tell at this zoom.
    EXPECT_EQ(state_.View(), before);
    ASSERT_TRUE(state_.Box());
    EXPECT_EQ(
        state_.Box()->Text(),
        DraggedBox(from, state_.GridAt({250, 200}), 1 / state_.View().pixelsPerMetre)->Text());
    EXPECT_EQ(view_.box->Text(), state_.Box()->Text());
    EXPECT_TRUE(state_.WantsEscape());
    // Its corners in pixels are those dragged, to within the rounding.
    const auto corners = state_.BoxCorners();
    ASSERT_TRUE(corners);
    EXPECT_NEAR(corners->first.x, 50, 1);
    EXPECT_NEAR(corners->first.y, 50, 1);
    EXPECT_NEAR(corners->second.x, 250, 1);
    EXPECT_NEAR(corners->second.y, 200, 1);

    // A box of no width is none.
    state_.Press({60, 60}, true);
    state_.Release({60, 160});
    EXPECT_FALSE(state_.Box());
    EXPECT_EQ(view_.calls.back(), "no box");

    // Escape takes a box away.
    state_.SetBox(SiteBox::FromCorners(530100, 180100, 530200, 180200));
    EXPECT_TRUE(state_.Key(PreviewKey::Escape));
    EXPECT_FALSE(state_.Box());
    EXPECT_EQ(view_.calls.back(), "no box");
}

TEST_F(PreviewViewStateTest, APressLostToAnotherWindowEndsTheDrag) {
    state_.Press({100, 100}, true);
    state_.CancelPress();
    state_.Move({200, 200});
    EXPECT_FALSE(state_.Box());
    EXPECT_EQ(state_.Pointer(), PreviewPointer::Hand);
    // The pointer reports where it is, and nothing once off the view.
    ASSERT_TRUE(view_.pointer);
    EXPECT_NEAR(view_.pointer->x, state_.GridAt({200, 200}).x, 1e-9);
    state_.Leave();
    EXPECT_FALSE(view_.pointer);
}

// A move is drawn at once while pictures are quick; after a slow one, the last picture follows
// the moves and the view is drawn once they pause, the picture under way kept when it already
// shows or is the only one.
TEST_F(PreviewViewStateTest, MovesAreDrawnAtOnceOrOnceTheyPauseByHowLongPicturesTake) {
    const struct {
        const char* what;
        std::int64_t lastTook;    // how long the last complete picture took; -1: none yet
        std::int64_t drawingFor;  // how long the picture under way has been drawn; -1: none
        const char* call;
        bool settled;
    } cases[] = {
        {"quick pictures", 10, -1, "draw", true},
        {"a quick picture under way", 10, 20, "draw", true},
        {"a slow picture", 200, -1, "settle", false},
        {"the picture under way is slow", 10, 100, "settle", false},
        {"the picture under way already shows", 10, 400, "settle keeping", false},
        {"the only picture is under way", -1, 100, "settle keeping", false},
    };
    for (const auto& c : cases) {
        state_.SetScene(&scene_);  // forgets the pictures there were
        if (c.lastTook >= 0) {
            now_ += c.lastTook;
            state_.PictureDone();
            if (c.drawingFor >= 0) state_.Key(PreviewKey::Fit);
        }
        now_ += std::max<std::int64_t>(c.drawingFor, 0);
        view_.calls.clear();
        state_.Key(PreviewKey::Right);
        ASSERT_FALSE(view_.calls.empty()) << c.what;
        EXPECT_EQ(view_.calls.back(), c.call) << c.what;
        EXPECT_EQ(state_.Drawn(), false) << c.what;
        if (!c.settled) {
            // Drawn once the moves pause.
            view_.calls.clear();
            state_.SettleEnded();
            EXPECT_EQ(view_.calls, std::vector<std::string>{"draw"}) << c.what;
        }
        state_.PictureDone();
        EXPECT_TRUE(state_.Drawn()) << c.what;
    }
}

TEST_F(PreviewViewStateTest, APictureUnderWayShowsOnlyOnceItIsSlow) {
    state_.Key(PreviewKey::Fit);
    EXPECT_FALSE(state_.ShowsPictureUnderWay());
    now_ += kShowProgressMilliseconds;
    EXPECT_TRUE(state_.ShowsPictureUnderWay());
    state_.PictureDone();
    EXPECT_FALSE(state_.ShowsPictureUnderWay());
}

TEST_F(PreviewViewStateTest, TheLastPictureLandsWhereItsSceneNowLies) {
    // The last picture was of the fitting view; the view is then dragged and zoomed.
    const SceneView last = state_.View();
    const struct {
        const char* what;
        SceneView view;
    } cases[] = {
        {"unmoved", last},
        {"dragged", last.Dragged(30, -12)},
        {"zoomed", last.ZoomedAbout({100, 80}, 2, scene_.Square(), kSize)},
    };
    for (const auto& c : cases) {
        state_.SetView(c.view);
        const PicturePlacement place = state_.LastPicturePlacement(kSize);
        const ViewPoint corner =
            c.view.ToPixels(last.ToScene({0, 0}, kSize).x, last.ToScene({0, 0}, kSize).y, kSize);
        EXPECT_NEAR(place.corner.x, corner.x, 1e-9) << c.what;
        EXPECT_NEAR(place.corner.y, corner.y, 1e-9) << c.what;
        EXPECT_NEAR(place.scale, c.view.pixelsPerMetre / last.pixelsPerMetre, 1e-12) << c.what;
        state_.SetView(last);
        state_.PictureDone();
    }
}

TEST_F(PreviewViewStateTest, APictureOfAnotherSizeShowsAtLeastWhatIsShown) {
    const struct {
        ViewSize picture;
        double scale;
    } cases[] = {{{400, 300}, 1}, {{800, 600}, 2}, {{800, 300}, 1}, {{200, 600}, 0.5}};
    for (const auto& c : cases) {
        const std::optional<SceneView> view = state_.PictureView(c.picture);
        ASSERT_TRUE(view);
        EXPECT_DOUBLE_EQ(view->pixelsPerMetre, state_.View().pixelsPerMetre * c.scale);
        const SceneBox seen = state_.View().Seen(kSize);
        const SceneBox pictured = view->Seen(c.picture);
        EXPECT_LE(pictured.x0, seen.x0 + 1e-3);
        EXPECT_GE(pictured.x1, seen.x1 - 1e-3);
        EXPECT_LE(pictured.y0, seen.y0 + 1e-3);
        EXPECT_GE(pictured.y1, seen.y1 - 1e-3);
    }
}

TEST_F(PreviewViewStateTest, HiddenLayersAreRedrawnAndOthersIgnored) {
    state_.SetLayerShown(1, false);
    EXPECT_EQ(state_.Shown(), (std::vector<bool>{true, false}));
    EXPECT_EQ(view_.calls.back(), "draw");
    view_.calls.clear();
    state_.SetLayerShown(5, false);
    state_.SetLayerShown(-1, false);
    EXPECT_TRUE(view_.calls.empty());
}

}  // namespace
}  // namespace zondar::window
