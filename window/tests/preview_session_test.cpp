// The preview's one drawing: read and shown, another asked for during a reading read instead,
// a closed preview stopping its reading and holding nothing, a box saved as a drawing naming
// the tiles it left out, and a box that goes with its job.
#include "window/preview_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/measure_text.h"
#include "core/status_display.h"

namespace zondar::window {
namespace {

// A window that records what the session has it show; `duringReading` runs once, from the
// translation's message pump, as a user's click would.
class RecordingWindow : public SilentStatusDisplay, public PreviewSessionDisplay {
public:
    void ShowError(const std::string& message) override { errors_ += message; }
    void PumpMessages() override {
        if (!duringReading) return;
        const auto action = std::exchange(duringReading, nullptr);
        action();
    }
    void ShowReading(const std::string& ntfPath) override { events.push_back("read " + ntfPath); }
    std::string TakeErrors() override { return std::exchange(errors_, {}); }
    void BeginDrawing(int index, const PreviewTile&) override {
        events.push_back("begin " + std::to_string(index));
    }
    void SetBusy(bool busy) override { this->busy = busy; }
    void ShowScene(const PreviewScene* scene) override { shown = scene; }
    void SetStatus(const std::string& text) override { status = text; }
    void ForgetBox() override { ++boxesForgotten; }

    std::function<void()> duringReading;
    std::vector<std::string> events;
    const PreviewScene* shown = nullptr;
    bool busy = false;
    std::string status;
    int boxesForgotten = 0;

private:
    std::string errors_;
};

class PreviewSessionTest : public ::testing::Test {
protected:
    static std::string Data(const char* name) { return std::string(ZONDAR_TEST_DATA) + "/" + name; }

    // A folder of the test's own, removed with everything in it when the test ends.
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("zondar_preview_session_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    RecordingWindow window_;
    FontTableMeasure measure_;
    Translator translator_{window_, measure_};
    PreviewSession session_{translator_, window_};
};

TEST_F(PreviewSessionTest, ADrawingIsReadShownAndNamed) {
    session_.Offer({{{Data("small.ntf")}, "/out/small.dxf"}}, true);
    ASSERT_TRUE(session_.Load(0));
    EXPECT_EQ(window_.events, (std::vector<std::string>{"begin 0", "read " + Data("small.ntf")}));
    ASSERT_TRUE(session_.Scene());
    EXPECT_EQ(window_.shown, session_.Scene());
    EXPECT_FALSE(window_.busy);
    EXPECT_FALSE(session_.Busy());
    EXPECT_EQ(window_.status, "/out/small.dxf, from " + Data("small.ntf"));
    // A drawing that is not offered shows nothing new.
    EXPECT_FALSE(session_.Load(3));
    EXPECT_EQ(window_.shown, session_.Scene());
}

TEST_F(PreviewSessionTest, ADrawingAskedForDuringAReadingIsReadInstead) {
    session_.Offer(
        {{{Data("medium.ntf")}, "/out/medium.dxf"}, {{Data("small.ntf")}, "/out/small.dxf"}}, true);
    bool askedWhileBusy = true;
    window_.duringReading = [this, &askedWhileBusy] {
        askedWhileBusy = session_.Busy() && window_.busy;
        EXPECT_FALSE(session_.Load(1));
    };
    EXPECT_TRUE(session_.Load(0));
    EXPECT_TRUE(askedWhileBusy);
    EXPECT_EQ(window_.events, (std::vector<std::string>{"begin 0", "read " + Data("medium.ntf"),
                                                        "begin 1", "read " + Data("small.ntf")}));
    // Only the drawing asked for last is held, and no stop is reported for the first.
    ASSERT_TRUE(session_.Scene());
    EXPECT_EQ(window_.status, "/out/small.dxf, from " + Data("small.ntf"));
}

TEST_F(PreviewSessionTest, ClosingDuringAReadingStopsItAndHoldsNothing) {
    session_.Offer({{{Data("medium.ntf")}, "/out/medium.dxf"}}, true);
    window_.duringReading = [this] { session_.Close(); };
    EXPECT_FALSE(session_.Load(0));
    EXPECT_FALSE(session_.Scene());
    EXPECT_EQ(window_.shown, nullptr);
    EXPECT_EQ(window_.status, "Preview stopped.");
    EXPECT_FALSE(session_.Busy());
    // Opened again, it reads again.
    EXPECT_TRUE(session_.Load(0));
}

TEST_F(PreviewSessionTest, ABoxIsSavedFromTheJobsTilesAndNothingIsWrittenWhereItMeetsNone) {
    const std::filesystem::path& dir = dir_;
    session_.Offer({{{Data("small.ntf")}, "/out/small.dxf"}}, true);
    ASSERT_TRUE(session_.Load(0));
    const std::string far = (dir / "zondar_far_site.dxf").string();
    std::filesystem::remove(far);
    const std::optional<JobResult> none =
        session_.SaveBox(SiteBox::FromCorners(100, 100, 200, 200), far);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->FilesTranslated, 0);
    EXPECT_FALSE(std::filesystem::exists(far));
    EXPECT_FALSE(window_.busy);
    // The drawing on show stays.
    EXPECT_TRUE(session_.Scene());

    // A box over the tile's square writes its drawing.
    const PlanePoint origin = session_.Scene()->Origin();
    const SceneBox& square = session_.Scene()->Square();
    const std::string site = (dir / "zondar_site.dxf").string();
    std::filesystem::remove(site);
    const std::optional<JobResult> saved =
        session_.SaveBox(SiteBox::FromCorners(origin.x + square.x0, origin.y + square.y0,
                                              origin.x + square.x0 + 50, origin.y + square.y0 + 50),
                         site);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->FilesTranslated, 1);
    EXPECT_TRUE(std::filesystem::exists(site));
}

TEST_F(PreviewSessionTest, ADrawingAskedForDuringASaveIsReadAfterIt) {
    session_.Offer(
        {{{Data("medium.ntf")}, "/out/medium.dxf"}, {{Data("small.ntf")}, "/out/small.dxf"}}, true);
    ASSERT_TRUE(session_.Load(1));
    window_.events.clear();
    const std::string site = (dir_ / "zondar_stopped_site.dxf").string();
    std::filesystem::remove(site);
    window_.duringReading = [this] { EXPECT_FALSE(session_.Load(1)); };
    // A box over both tiles' archive: the save is stopped, writes nothing, and the drawing asked
    // for is read after it.
    const std::optional<JobResult> result =
        session_.SaveBox(SiteBox::FromCorners(0, 0, 999999, 999999), site);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Stopped);
    EXPECT_FALSE(std::filesystem::exists(site));
    EXPECT_EQ(window_.events.front(), "begin 1");
    EXPECT_EQ(window_.status, "/out/small.dxf, from " + Data("small.ntf"));
}

TEST_F(PreviewSessionTest, ABoxGoesWithItsJobAndStaysWithTheSameDrawings) {
    const std::vector<PreviewTile> first = {{{Data("small.ntf")}, "/out/small.dxf"}};
    const std::vector<PreviewTile> second = {{{Data("medium.ntf")}, "/out/medium.dxf"}};
    struct Case {
        const char* what;
        std::vector<PreviewTile> tiles;
        bool standard;
        bool forgotten;
    };
    const Case cases[] = {
        {"the first job", first, true, true},
        {"the same drawings again", first, true, false},
        {"another job's drawings", second, true, true},
        {"the same tiles with other names", second, false, true},
        {"the same drawings, another tile failed",
         {{{Data("medium.ntf")}, "/out/medium.dxf", {"/in/bad.ntf"}}},
         false,
         true},
    };
    for (const Case& c : cases) {
        const int before = window_.boxesForgotten;
        session_.Offer(c.tiles, c.standard);
        EXPECT_EQ(window_.boxesForgotten - before, c.forgotten ? 1 : 0) << c.what;
    }
}

TEST_F(PreviewSessionTest, ASavedBoxNamesTheJobsFailedTilesItLeftOut) {
    // A job of two tiles, one of which failed: the preview shows the other, and the box over
    // both tries the failed one again and names it, as ntf2dxf --box does.
    const std::string bad = (dir_ / "tq3080se_bad.ntf").string();
    {
        std::ifstream good(Data("small.ntf"), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(good)), {});
        // The header stays, so the box selects it; the tile then ends without its records.
        text = text.substr(0, text.find("\n", text.find("\n07") + 1) + 1);
        std::ofstream(bad, std::ios::binary) << text;
    }
    session_.Offer({{{Data("small.ntf")}, "/out/small.dxf", {bad}}}, true);
    ASSERT_TRUE(session_.Load(0));
    const PlanePoint origin = session_.Scene()->Origin();
    const SceneBox& square = session_.Scene()->Square();
    const SiteBox box = SiteBox::FromCorners(origin.x + square.x0, origin.y + square.y0,
                                             origin.x + square.x0 + 50, origin.y + square.y0 + 50);
    const std::string site = (dir_ / "site.dxf").string();
    const std::optional<JobResult> saved = session_.SaveBox(box, site);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->FilesTranslated, 1);
    ASSERT_EQ(saved->Failures.size(), 1u);
    EXPECT_EQ(saved->Failures[0].NtfFileName, bad);
    EXPECT_EQ(window_.status.rfind("The box " + box.Text() + " was saved as " + site +
                                       ", from 1 tile; left out: " + bad + ": ",
                                   0),
              0u)
        << window_.status;
}

}  // namespace
}  // namespace zondar::window
