// The main window's flow over a window that records what it was asked to show, with real jobs
// on the test tiles.
#include "window/main_flow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/measure_text.h"
#include "core/translator.h"
#include "window/flow_status.h"
#include "window/texts.h"

namespace zondar::window {
namespace {

namespace fs = std::filesystem;
using Note = MainState::Note;

// Not a failure of the kind a tile's translation reports: it escapes the job.
struct Broken {};

// A clock that moves on by the pacing's interval at each reading, so that the window catches
// up on every 16th report of the job, however fast the machine.
std::int64_t ticks = 0;
std::int64_t Ticking() { return ticks += MessagePacing::kIntervalMilliseconds; }

// A window that draws nothing but keeps a log of what it showed and was asked, in order.
class RecordingFace : public MainWindowFace, public FlowStatusDisplay {
public:
    MainFlow* flow = nullptr;
    std::vector<std::string> log;
    std::vector<MainState> drawn;
    bool answer = true;
    std::function<void()> onMessages;

    void Draw(const MainState& state) override { drawn.push_back(state); }
    void HandleMessages() override {
        if (onMessages) onMessages();
    }
    bool Ask(const std::string& question) override {
        log.push_back("ask: " + question);
        return answer;
    }
    void ShowBox(Box kind, const std::string& message) override {
        log.push_back((kind == Box::Error ? "error: " : "warning: ") + message +
                      " [note: " + drawn.back().NoteText + "]");
    }
    bool ShowBatchFailure(const std::string& message, std::string_view) override {
        log.push_back("batch failure: " + message);
        return false;
    }
    void ShowFailure(const std::string& message) override { log.push_back("failure: " + message); }
    std::string ShownFolder(const std::string& outputText) override {
        const fs::path folder = fs::path(outputText).parent_path();
        return fs::is_directory(folder) ? folder.string() : std::string();
    }
    void OfferLinks(const std::string& folder, const std::vector<PreviewTile>& drawings,
                    bool) override {
        log.push_back("links: " + folder + " " + std::to_string(drawings.size()));
    }
    void CloseWindow() override { log.push_back("close"); }
};

class MainFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("zondar_flow_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        face_.flow = &flow_;
        face_.Attach(flow_);
        flow_.SplashEnded();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Tile(const char* name, const char* data = "medium.ntf") {
        const fs::path path = dir_ / name;
        fs::copy_file(fs::path(ZONDAR_TEST_DATA) / data, path);
        return path.string();
    }
    std::string In(const char* name) { return (dir_ / name).string(); }
    const MainState& Shown() { return face_.drawn.back(); }
    // Every state drawn had one note; the prompt never shows while a job runs.
    void ExpectOneNoteAtATime() {
        for (const MainState& s : face_.drawn) {
            EXPECT_FALSE(s.Running && s.Shown == Note::Prompt);
        }
    }

    fs::path dir_;
    RecordingFace face_;
    FontTableMeasure measure_;
    Translator translator_{face_, measure_};
    MainFlow flow_{face_, translator_, PathStyle::Native, MessagePacing(&Ticking)};
};

TEST_F(MainFlowTest, EachWayAJobEndsShowsItsNoteAndThenItsBoxes) {
    const struct {
        const char* what;
        int tiles;
        bool badTile;
        bool outputMissing;
        const char* note;
        bool full;
        std::vector<std::string> log;
    } cases[] = {
        {"complete", 1, false, false, "Translation complete!", true, {"links: DIR 1"}},
        {"output folder missing",
         1,
         false,
         true,
         "Translation failed!",
         false,
         {"error: Cannot create DXF file", "links:  0"}},
        {"a bad tile in a batch",
         2,
         true,
         false,
         "1 of 2 files translated",
         false,
         {"batch failure: ", "links: DIR 1", "error: 1 of 2 files translated:\n\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        face_.log.clear();
        face_.drawn.clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::vector<std::string> files{Tile("a.ntf")};
        if (c.tiles > 1)
            files.push_back(
                Tile("b.ntf", c.badTile ? "regressions/infinite_origin.ntf" : "medium.ntf"));
        const std::string output =
            c.tiles > 1 ? In("<auto>") : (c.outputMissing ? In("none/a.dxf") : In("a.dxf"));
        flow_.FilesChosen(c.tiles);
        flow_.Translate({files, output, true});
        EXPECT_EQ(Shown().Shown, Note::Outcome);
        EXPECT_EQ(Shown().NoteText, c.note);
        EXPECT_EQ(Shown().Progress == Shown().ProgressMax, c.full);
        EXPECT_FALSE(Shown().Running);
        ExpectOneNoteAtATime();
        ASSERT_EQ(face_.log.size(), c.log.size());
        for (std::size_t i = 0; i < c.log.size(); ++i) {
            std::string expected = c.log[i];
            const auto dir = expected.find("DIR");
            if (dir != std::string::npos) expected.replace(dir, 3, dir_.string());
            EXPECT_EQ(face_.log[i].rfind(expected, 0), 0u) << face_.log[i];
        }
    }
    // A failure's box came while the window showed the job's note, never the prompt.
    for (const std::string& line : face_.log) {
        EXPECT_EQ(line.find(std::string(text::kPrompt)), std::string::npos) << line;
    }
}

// Closing during a job: the question first; Yes stops the job, shows how it ended and its
// summary, then closes; No lets it run to its end.
TEST_F(MainFlowTest, ClosingDuringAJob) {
    const struct {
        bool answer;
        int closesAsked;
        const char* note;
        bool closed;
    } cases[] = {
        {true, 1, "Translation stopped!", true},
        {false, 1, "Translation complete!", false},
        // A second close while the job stops asks nothing more.
        {true, 2, "Translation stopped!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.closesAsked));
        face_.log.clear();
        face_.drawn.clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string tile = Tile("a.ntf");
        face_.answer = c.answer;
        int asked = 0;
        face_.onMessages = [&] {
            if (asked < c.closesAsked && Shown().Progress > 100) {
                ++asked;
                EXPECT_FALSE(flow_.CloseAsked());
            }
        };
        flow_.FilesChosen(1);
        flow_.Translate({{tile}, In("a.dxf"), true});
        face_.onMessages = nullptr;
        EXPECT_EQ(Shown().NoteText, c.note);
        std::vector<std::string> expected{"ask: " + std::string(text::kCloseQuestion)};
        if (!c.closed) expected.push_back("links: " + dir_.string() + " 1");
        if (c.closed) expected.push_back("links:  0");
        if (c.closed) expected.push_back("close");
        EXPECT_EQ(face_.log, expected);
        EXPECT_EQ(fs::exists(In("a.dxf")), !c.closed);
        EXPECT_TRUE(flow_.CloseAsked());
    }
}

TEST_F(MainFlowTest, AFailureOfTheWindowDuringATileFailsItAndAnAskedCloseFollows) {
    for (const bool closeAsked : {false, true}) {
        SCOPED_TRACE(closeAsked);
        face_.log.clear();
        const std::string tile = fs::exists(In("a.ntf")) ? In("a.ntf") : Tile("a.ntf");
        fs::remove(In("a.dxf"));
        face_.answer = true;
        bool broke = false;
        // Something the window does during the tile fails, maybe just after the user confirmed
        // a close: the tile fails in our words, naming it, and leaves no drawing.
        face_.onMessages = [&] {
            if (broke || Shown().Progress <= 100) return;
            broke = true;
            if (closeAsked) flow_.CloseAsked();
            throw Broken{};
        };
        flow_.FilesChosen(1);
        flow_.Translate({{tile}, In("a.dxf"), true});
        face_.onMessages = nullptr;
        EXPECT_EQ(Shown().NoteText, "Translation failed!");
        EXPECT_FALSE(flow_.JobRunning());
        EXPECT_FALSE(fs::exists(In("a.dxf")));
        const std::size_t error = closeAsked ? 1 : 0;
        ASSERT_GT(face_.log.size(), error);
        EXPECT_EQ(face_.log[error].rfind("error: Error translating " + tile + " at line ", 0), 0u);
        EXPECT_NE(face_.log[error].find(": an unexpected internal failure; no drawing was written"),
                  std::string::npos);
        if (closeAsked) {
            EXPECT_EQ(face_.log.front(), "ask: " + std::string(text::kCloseQuestion));
            EXPECT_EQ(face_.log.back(), "close");
        } else {
            EXPECT_NE(face_.log.back(), "close");
        }
        // The window is usable again: the next Translate runs.
        face_.log.clear();
        flow_.Translate({{tile}, In("a.dxf"), true});
        EXPECT_EQ(Shown().NoteText, "Translation complete!");
    }
}

TEST_F(MainFlowTest, StopAndTheSharedOutputQuestion) {
    const std::string a = Tile("a.ntf");
    fs::create_directories(dir_ / "other");
    const std::string b = Tile("other/a.ntf");
    face_.answer = false;
    flow_.FilesChosen(2);
    flow_.Translate({{a, b}, In("<auto>"), true});
    ASSERT_EQ(face_.log.size(), 1u);
    EXPECT_EQ(face_.log[0].rfind("ask: Both of these Land-Line files write ", 0), 0u);
    EXPECT_EQ(Shown().Shown, Note::Prompt);
    EXPECT_FALSE(fs::exists(In("a.dxf")));

    // Translate during the job is its Stop.
    face_.answer = true;
    face_.onMessages = [&] {
        if (Shown().Progress > 100) flow_.Translate({{a, b}, In("<auto>"), true});
    };
    flow_.Translate({{a, b}, In("<auto>"), true});
    EXPECT_EQ(Shown().NoteText, "Translation stopped!");
    EXPECT_FALSE(fs::exists(In("a.dxf")));
}

TEST_F(MainFlowTest, AGuardedCommandReportsItsFailure) {
    flow_.Guard([] { throw std::runtime_error("disk full"); });
    flow_.Guard([] { throw 42; });
    EXPECT_EQ(face_.log,
              (std::vector<std::string>{"failure: disk full.", "failure: Unexpected failure."}));
}

}  // namespace
}  // namespace zondar::window
