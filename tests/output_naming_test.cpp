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
        // "/" separates folders on Windows too.
        {PathStyle::Windows, "a/b/c.ntf", "a/b"},
        {PathStyle::Windows, "maps\\tq1234.ntf", "maps"},
        {PathStyle::Windows, "C:/maps/tq1234.ntf", "C:/maps"},
        {PathStyle::Windows, "C:/tq1234.ntf", "C:/"},
        {PathStyle::Windows, "C:\\maps/sub\\x", "C:\\maps/sub"},
        {PathStyle::Windows, "/<auto>", "/"},
        {PathStyle::Windows, "//server/share/x", "//server/share"},
        {PathStyle::Windows, "C:/maps//x", "C:/maps//"},
        {PathStyle::Posix, "/maps/tq1234.ntf", "/maps"},
        {PathStyle::Posix, "/tq1234.ntf", "/"},
        {PathStyle::Posix, "/out/<auto>", "/out"},
        {PathStyle::Posix, "maps//x", "maps//"},
        {PathStyle::Posix, "C:/maps/x.ntf", "C:/maps"},
        {PathStyle::Posix, "C:x.ntf", ""},
        {PathStyle::Posix, "tq1234.ntf", ""},
        {PathStyle::Posix, "maps\\tq1234.ntf", ""},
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

// Several inputs without -o write beside each input: an input without a folder gives a name
// relative to the working folder, never one at a drive's root.
TEST(OutputNaming, BatchNamesBesideTheInputs) {
    const auto beside = [](std::string_view ntfPath, PathStyle style) {
        return BatchOutputPath(FolderPart(ntfPath, style), ntfPath, style);
    };
    EXPECT_EQ(beside("tq1234.ntf", PathStyle::Windows), "tq1234.dxf");
    EXPECT_EQ(beside("tq1234.ntf", PathStyle::Posix), "tq1234.dxf");
    EXPECT_EQ(beside("maps\\tq1234.ntf", PathStyle::Windows), "maps\\tq1234.dxf");
    EXPECT_EQ(beside("maps/tq1234.ntf", PathStyle::Windows), "maps\\tq1234.dxf");
    EXPECT_EQ(beside("Z:\\maps\\tq1234.ntf", PathStyle::Windows), "Z:\\maps\\tq1234.dxf");
    EXPECT_EQ(beside("Z:/maps/tq1234.ntf", PathStyle::Windows), "Z:/maps\\tq1234.dxf");
    // A drive alone is its working folder; a root alone takes no second separator, which
    // would make a network path.
    EXPECT_EQ(beside("C:tq1234.ntf", PathStyle::Windows), "C:tq1234.dxf");
    EXPECT_EQ(beside("\\tq1234.ntf", PathStyle::Windows), "\\tq1234.dxf");
    EXPECT_EQ(beside("/tq1234.ntf", PathStyle::Windows), "/tq1234.dxf");
    // A drive's root keeps the two backslashes of the window's output text.
    EXPECT_EQ(beside("C:\\tq1234.ntf", PathStyle::Windows), "C:\\\\tq1234.dxf");
    EXPECT_EQ(beside("/maps/tq1234.ntf", PathStyle::Posix), "/maps/tq1234.dxf");
    EXPECT_EQ(beside("maps\\tq1234.ntf", PathStyle::Posix), "maps\\tq1234.dxf");
    EXPECT_EQ(BaseName("C:/maps/tq1234.ntf", PathStyle::Windows), "tq1234");
    EXPECT_EQ(BatchPath("D:/out/<auto>", "C:/maps/tq1234.ntf", PathStyle::Windows),
              "D:/out\\tq1234.dxf");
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
    EXPECT_EQ(groups[0].Output, "/out" + Separator() + "tq1234.dxf");
    EXPECT_EQ(groups[0].Inputs, (std::vector<std::string>{inputs[0], inputs[2]}));
    EXPECT_EQ(groups[1].Output, "/out" + Separator() + "tq1235.dxf");
    EXPECT_EQ(groups[1].Inputs, (std::vector<std::string>{inputs[1], inputs[3]}));

    // One input writes exactly the output it is given; two spellings of a path are one drawing.
    EXPECT_EQ(JobOutputPaths({"/maps/tq1234.ntf"}, "/out/x.dxf"),
              std::vector<std::string>{"/out/x.dxf"});
    EXPECT_EQ(GroupByOutput({"a.ntf", "b.ntf"}, {"/out/x.dxf", "/out/./x.dxf"}).size(), 1u);
#ifdef _WIN32
    // On Windows letter case and the kind of separator do not matter either.
    EXPECT_EQ(GroupByOutput({"a.ntf", "b.ntf"}, {"out\\x.dxf", "OUT/X.DXF"}).size(), 1u);
    EXPECT_EQ(GroupByOutput({"a.ntf", "b.ntf"}, {"out\\x.dxf", "out\\y.dxf"}).size(), 2u);
#endif
}

// The drawing of each input of a job, whichever front end names it: without an output, beside
// each input; a folder's separators at its end add nothing, a drive root's own stays.
TEST(OutputNaming, EveryJobNamesItsDrawingsByOneRule) {
    struct Case {
        std::vector<std::string> inputs;
        std::string output;
        PathStyle style;
        std::vector<std::string> drawings;
    };
    const Case cases[] = {
        {{"/maps/tq1234.ntf"}, "", PathStyle::Posix, {"/maps/tq1234.dxf"}},
        {{"tq1234.ntf"}, "/out/", PathStyle::Posix, {"/out/"}},  // one input: exactly as given
        {{"/maps/a.ntf", "b.ntf"}, "", PathStyle::Posix, {"/maps/a.dxf", "b.dxf"}},
        {{"/m/a.ntf", "/m/b.ntf"}, "/out//", PathStyle::Posix, {"/out/a.dxf", "/out/b.dxf"}},
        {{"/m/a.ntf", "/m/b.ntf"}, "out", PathStyle::Posix, {"out/a.dxf", "out/b.dxf"}},
        {{"C:\\m\\a.ntf", "b.ntf"}, "", PathStyle::Windows, {"C:\\m\\a.dxf", "b.dxf"}},
        {{"a.ntf", "b.ntf"},
         "D:\\out\\/",
         PathStyle::Windows,
         {"D:\\out\\a.dxf", "D:\\out\\b.dxf"}},
        // A drive's root keeps its separator, and the batch rule adds its own.
        {{"a.ntf", "b.ntf"}, "D:\\", PathStyle::Windows, {"D:\\\\a.dxf", "D:\\\\b.dxf"}},
        {{"a.ntf", "b.ntf"}, "D:", PathStyle::Windows, {"D:a.dxf", "D:b.dxf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(JobOutputPaths(c.inputs, c.output, c.style), c.drawings);
        // The tiles of a box go into a folder however many they are; several as a job's do.
        if (c.inputs.size() > 1) {
            EXPECT_EQ(BatchOutputPaths(c.inputs, c.output, c.style), c.drawings);
        }
    }
}

TEST(OutputNaming, OneTileOfABoxGoesIntoTheFolderToo) {
    EXPECT_EQ(BatchOutputPaths({"/maps/tq1234.ntf"}, "/out/", PathStyle::Posix),
              std::vector<std::string>{"/out/tq1234.dxf"});
    EXPECT_EQ(BatchOutputPaths({"/maps/tq1234.ntf"}, "", PathStyle::Posix),
              std::vector<std::string>{"/maps/tq1234.dxf"});
    EXPECT_EQ(BatchOutputPaths({"a.ntf"}, "D:\\out\\", PathStyle::Windows),
              std::vector<std::string>{"D:\\out\\a.dxf"});
}

}  // namespace
}  // namespace zondar
