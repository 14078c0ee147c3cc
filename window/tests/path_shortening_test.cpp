// Paths shortened in the middle for the room the window has.
#include "window/path_shortening.h"

#include <gtest/gtest.h>

namespace zondar::window {
namespace {

// Every character one unit wide, the ellipsis too, so widths read as lengths.
class CharacterWidth : public TextWidth {
public:
    int Width(std::string_view utf8) override {
        int width = 0;
        for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        ++calls;
        return width;
    }
    int calls = 0;
};

struct Case {
    const char* path;
    int width;
    PathStyle style;
    const char* shown;
};

TEST(ShortenPath, KeepsTheFirstFolderAndAsManyLastOnesAsFitBeforeTheName) {
    const char* supplier = "/tmp/Land-Line tiles/received from supplier/tq3080sw.ntf";
    const Case cases[] = {
        {supplier, 100, PathStyle::Posix, supplier},
        {supplier, 56, PathStyle::Posix, supplier},
        {supplier, 55, PathStyle::Posix, "/tmp/…/received from supplier/tq3080sw.ntf"},
        {supplier, 42, PathStyle::Posix, "/tmp/…/received from supplier/tq3080sw.ntf"},
        {supplier, 41, PathStyle::Posix, "/tmp/…/tq3080sw.ntf"},
        {supplier, 19, PathStyle::Posix, "/tmp/…/tq3080sw.ntf"},
        // Too narrow for the first folder: the name alone after the ellipsis, even when it
        // does not fit either.
        {supplier, 18, PathStyle::Posix, "…/tq3080sw.ntf"},
        {supplier, 3, PathStyle::Posix, "…/tq3080sw.ntf"},
        {"/tq3080sw.ntf", 5, PathStyle::Posix, "/tq3080sw.ntf"},
        {"/tmp/tq3080sw.ntf", 5, PathStyle::Posix, "…/tq3080sw.ntf"},
        {"tq3080sw.ntf", 5, PathStyle::Posix, "tq3080sw.ntf"},
        {"maps/a/b/tq3080sw.ntf", 20, PathStyle::Posix, "maps/…/tq3080sw.ntf"},
        {"C:\\maps\\2024\\march\\tq3080sw.ntf", 28, PathStyle::Windows,
         "C:\\maps\\…\\march\\tq3080sw.ntf"},
        {"C:\\maps\\2024\\march\\tq3080sw.ntf", 27, PathStyle::Windows,
         "C:\\maps\\…\\tq3080sw.ntf"},
        {"\\\\server\\share\\a\\tq3080sw.ntf", 25, PathStyle::Windows,
         "\\\\server\\…\\a\\tq3080sw.ntf"},
        // A backslash is a character of a name elsewhere.
        {"/x/a\\b\\c/tq3080sw.ntf", 17, PathStyle::Posix, "/x/…/tq3080sw.ntf"},
    };
    for (const Case& c : cases) {
        CharacterWidth width;
        EXPECT_EQ(ShortenPath(c.path, c.width, width, c.style), c.shown)
            << c.path << " in " << c.width;
    }
}

// Two tiles of one name whose paths part near the top: the folder that tells them apart stays.
TEST(ShortenPath, AListedPathKeepsTheFolderThatTellsItFromAnother) {
    const std::vector<std::string> listed{
        "/srv/maps/2023/received from supplier/london/tq3080sw.ntf",
        "/srv/maps/2024/received from supplier/london/tq3080sw.ntf",
        "/srv/maps/2024/received from supplier/london/tq3181ne.ntf",
    };
    const struct {
        std::size_t item;
        int width;
        const char* shown;
    } cases[] = {
        {0, 100, "/srv/maps/2023/received from supplier/london/tq3080sw.ntf"},
        {0, 45, "/srv/…/2023/…/london/tq3080sw.ntf"},
        {1, 45, "/srv/…/2024/…/london/tq3080sw.ntf"},
        {1, 30, "/srv/…/2024/…/tq3080sw.ntf"},
        // A tile no other listed one shares its name with is shortened as alone.
        {2, 30, "/srv/…/london/tq3181ne.ntf"},
        // Too narrow to keep the folder: as alone.
        {0, 20, "/srv/…/tq3080sw.ntf"},
    };
    for (const auto& c : cases) {
        CharacterWidth width;
        EXPECT_EQ(ShortenPathAmong(listed[c.item], listed, c.width, width, PathStyle::Posix),
                  c.shown)
            << c.item << " in " << c.width;
    }
    // Paths that part in their first folder, or in their last, need no folder kept.
    CharacterWidth width;
    EXPECT_EQ(ShortenPathAmong("/a/x/y/z/t.ntf", {"/a/x/y/z/t.ntf", "/b/x/y/z/t.ntf"}, 8, width,
                               PathStyle::Posix),
              ShortenPath("/a/x/y/z/t.ntf", 8, width, PathStyle::Posix));
    EXPECT_EQ(ShortenPathAmong("C:\\m\\2023\\a\\b\\t.ntf",
                               {"C:\\m\\2023\\a\\b\\t.ntf", "C:\\m\\2024\\a\\b\\t.ntf"}, 18, width,
                               PathStyle::Windows),
              "C:\\m\\2023\\…\\t.ntf");
}

TEST(ShortenPath, MeasuresThroughTheWindowsInterfaceOnly) {
    CharacterWidth width;
    EXPECT_EQ(ShortenPath("/a/tq.ntf", 9, width, PathStyle::Posix), "/a/tq.ntf");
    EXPECT_EQ(width.calls, 1);
}

}  // namespace
}  // namespace zondar::window
