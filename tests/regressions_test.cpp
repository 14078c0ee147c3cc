// Inputs that once crashed, hung or gave a wrong result, kept as files: each NAME.ntf in
// data/regressions is translated and must give exactly the messages of NAME.expected (one per
// line, none for a file that translates), and never a coordinate that no reader takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/measure_text.h"
#include "core/translator.h"
#include "test_support.h"

namespace zondar {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Fixtures() {
    std::vector<fs::path> fixtures;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(ZONDAR_TEST_DATA) / "regressions")) {
        if (entry.path().extension() == ".ntf") fixtures.push_back(entry.path());
    }
    std::sort(fixtures.begin(), fixtures.end());
    return fixtures;
}

std::vector<std::string> ExpectedMessages(const fs::path& fixture) {
    fs::path expected = fixture;
    expected.replace_extension(".expected");
    std::vector<std::string> messages;
    const std::string text = test::ReadFile(expected.string());
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        messages.push_back(text.substr(start, end - start));
    }
    return messages;
}

TEST(RegressionTest, EveryFixtureGivesItsMessages) {
    const std::vector<fs::path> fixtures = Fixtures();
    ASSERT_FALSE(fixtures.empty());
    for (const fs::path& fixture : fixtures) {
        SCOPED_TRACE(fixture.filename().string());
        test::TempDir dir;
        test::RecordingDisplay display;
        FontTableMeasure measure;
        Translator translator(display, measure);
        const std::string dxf = dir.File("out.dxf");
        const std::vector<std::string> expected = ExpectedMessages(fixture);
        const int translated =
            translator.RunTranslation({fixture.string()}, dxf, true).FilesTranslated;

        EXPECT_EQ(display.errors, expected);
        EXPECT_EQ(translated, expected.empty() ? 1 : 0);
        EXPECT_EQ(display.calls.back(), "SelectionOn");
        if (!fs::exists(dxf)) continue;
        for (const std::string& line : test::DxfLines(test::ReadFile(dxf))) {
            EXPECT_TRUE(line.find("INF") == std::string::npos &&
                        line.find("NAN") == std::string::npos)
                << line;
        }
    }
}

}  // namespace
}  // namespace zondar
