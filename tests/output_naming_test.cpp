#include "core/output_naming.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// The window's output text of a batch is a folder followed by "<auto>"; its folder part is the
// folder the job takes.
std::string BatchPath(std::string_view outputText, std::string_view ntfPath, PathStyle style) {
    return BatchOutputPath(FolderPart(outputText, style), ntfPath, style);
}

TEST(OutputNaming, BatchNamesTakeTheFolderOfTheOutputText) {
    EXPECT_EQ(BatchPath("D:\\out\\<auto>", "C:\\maps\\tq1234.ntf", PathStyle::Windows),
              "D:\\out\\tq1234.dxf");
    EXPECT_EQ(BatchPath("D:\\<auto>", "C:\\maps\\tq1234.ntf", PathStyle::Windows),
              "D:\\\\tq1234.dxf");
    EXPECT_EQ(BatchPath("D:\\out\\<auto>", "C:\\maps\\a.b", PathStyle::Windows), "D:\\out\\.dxf");
    EXPECT_EQ(BatchPath("D:\\out\\<auto>", "C:tq1235.ntf", PathStyle::Windows),
              "D:\\out\\tq1235.dxf");
    EXPECT_EQ(BatchPath("/out/<auto>", "/maps/tq1234.ntf", PathStyle::Posix), "/out/tq1234.dxf");
    EXPECT_EQ(BatchPath("//<auto>", "/maps/TQ1234.NTF", PathStyle::Posix), "///TQ1234.dxf");
    EXPECT_EQ(BatchPath("<auto>", "maps/tq1234.ntf", PathStyle::Posix), "tq1234.dxf");
    // A colon is an ordinary character outside Windows.
    EXPECT_EQ(BatchPath("/out/<auto>", "/maps/a:tq1234.ntf", PathStyle::Posix),
              "/out/a:tq1234.dxf");
}

TEST(OutputNaming, SingleOutputReplacesTheLastFourCharacters) {
    EXPECT_EQ(SingleOutputPath("C:\\maps\\tq1234.ntf"), "C:\\maps\\tq1234.dxf");
    EXPECT_EQ(SingleOutputPath("C:\\maps\\sheet.nt"), "C:\\maps\\shee.dxf");
    EXPECT_EQ(SingleOutputPath("/maps/TQ1234.NTF"), "/maps/TQ1234.dxf");
    EXPECT_EQ(SingleOutputPath("a.nt"), ".dxf");
}

TEST(OutputNaming, InputsThatWriteTheSameDrawingAreGrouped) {
    const std::vector<std::string> inputs = {"/maps/tq1234.ntf", "/maps/tq1235.ntf",
                                             "/other/tq1234.NTF", "/maps/../maps/tq1235.ntf"};
    const std::vector<OutputGroup> groups = GroupByOutput(inputs, JobOutputPaths(inputs, "/out"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Output, "/out/tq1234.dxf");
    EXPECT_EQ(groups[0].Inputs, (std::vector<std::string>{inputs[0], inputs[2]}));
    EXPECT_EQ(groups[1].Output, "/out/tq1235.dxf");
    EXPECT_EQ(groups[1].Inputs, (std::vector<std::string>{inputs[1], inputs[3]}));

    // One input writes exactly the output it is given; two spellings of a path are one drawing.
    EXPECT_EQ(JobOutputPaths({"/maps/tq1234.ntf"}, "/out/x.dxf"),
              std::vector<std::string>{"/out/x.dxf"});
    EXPECT_EQ(GroupByOutput({"a.ntf", "b.ntf"}, {"/out/x.dxf", "/out/./x.dxf"}).size(), 1u);
}

}  // namespace
}  // namespace zondar
