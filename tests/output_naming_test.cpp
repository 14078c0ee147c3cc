#include "core/output_naming.h"

#include <gtest/gtest.h>

namespace zondar {
namespace {

struct FolderCase {
    PathStyle style;
    const char* path;
    const char* folder;
};

TEST(OutputNaming, FolderPartInBothConventions) {
    const FolderCase cases[] = {
        {PathStyle::Windows, "C:\\maps\\tq1234.ntf", "C:\\maps"},
        {PathStyle::Windows, "C:\\tq1234.ntf", "C:\\"},
        {PathStyle::Windows, "D:\\out\\<auto>", "D:\\out"},
        {PathStyle::Windows, "D:\\<auto>", "D:\\"},
        {PathStyle::Windows, "D:<auto>", "D:"},
        {PathStyle::Windows, "\\<auto>", "\\"},
        {PathStyle::Windows, "\\\\server\\share\\x", "\\\\server\\share"},
        {PathStyle::Windows, "C:\\maps\\\\x", "C:\\maps\\\\"},
        {PathStyle::Windows, "tq1234.ntf", ""},
        {PathStyle::Windows, "a/b/c.ntf", ""},
        {PathStyle::Posix, "/maps/tq1234.ntf", "/maps"},
        {PathStyle::Posix, "/tq1234.ntf", "/"},
        {PathStyle::Posix, "/out/<auto>", "/out"},
        {PathStyle::Posix, "maps//x", "maps//"},
        {PathStyle::Posix, "C:/maps/x.ntf", "C:/maps"},
        {PathStyle::Posix, "C:x.ntf", ""},
        {PathStyle::Posix, "tq1234.ntf", ""},
    };
    for (const FolderCase& c : cases) EXPECT_EQ(FolderPart(c.path, c.style), c.folder) << c.path;
}

TEST(OutputNaming, BatchNamesTakeTheFolderOfTheOutputText) {
    EXPECT_EQ(BatchOutputPath("D:\\out\\<auto>", "C:\\maps\\tq1234.ntf", PathStyle::Windows),
              "D:\\out\\tq1234.dxf");
    EXPECT_EQ(BatchOutputPath("D:\\<auto>", "C:\\maps\\tq1234.ntf", PathStyle::Windows),
              "D:\\\\tq1234.dxf");
    EXPECT_EQ(BatchOutputPath("D:\\out\\<auto>", "C:\\maps\\a.b", PathStyle::Windows),
              "D:\\out\\.dxf");
    EXPECT_EQ(BatchOutputPath("D:\\out\\<auto>", "C:tq1235.ntf", PathStyle::Windows),
              "D:\\out\\tq1235.dxf");
    EXPECT_EQ(BatchOutputPath("/out/<auto>", "/maps/tq1234.ntf", PathStyle::Posix),
              "/out/tq1234.dxf");
    EXPECT_EQ(BatchOutputPath("//<auto>", "/maps/TQ1234.NTF", PathStyle::Posix), "///TQ1234.dxf");
    EXPECT_EQ(BatchOutputPath("<auto>", "maps/tq1234.ntf", PathStyle::Posix), "tq1234.dxf");
    // A colon is an ordinary character outside Windows.
    EXPECT_EQ(BatchOutputPath("/out/<auto>", "/maps/a:tq1234.ntf", PathStyle::Posix),
              "/out/a:tq1234.dxf");
}

TEST(OutputNaming, SingleOutputReplacesTheLastFourCharacters) {
    EXPECT_EQ(SingleOutputPath("C:\\maps\\tq1234.ntf"), "C:\\maps\\tq1234.dxf");
    EXPECT_EQ(SingleOutputPath("C:\\maps\\sheet.nt"), "C:\\maps\\shee.dxf");
    EXPECT_EQ(SingleOutputPath("/maps/TQ1234.NTF"), "/maps/TQ1234.dxf");
    EXPECT_EQ(SingleOutputPath("a.nt"), ".dxf");
}

TEST(OutputNaming, AutoTextOfABatch) {
    EXPECT_EQ(AutoOutputText("C:\\maps\\tq1234.ntf", PathStyle::Windows), "C:\\maps\\<auto>");
    EXPECT_EQ(AutoOutputText("C:\\tq1234.ntf", PathStyle::Windows), "C:\\\\<auto>");
    EXPECT_EQ(AutoOutputText("/maps/tq1234.ntf", PathStyle::Posix), "/maps/<auto>");
    EXPECT_EQ(AutoOutputText("/tq1234.ntf", PathStyle::Posix), "//<auto>");
}

}  // namespace
}  // namespace zondar
