// ntf2dxf as a user runs it: options, output names, exit status and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace zondar {
namespace {

using test::ReadFile;
using test::TempDir;
using test::Tile;
using test::WriteFile;

struct Outcome {
    int status;
    // The status is -1 when the pipe could not be opened or the process did not exit normally.
    std::string output;  // standard output and standard error together
};

Outcome RunNtf2dxf(const std::string& arguments, const std::string& folder = ".") {
    // Runs through the shell from inside folder. arguments are pasted in unquoted, so callers
    // quote what they need. 2>&1 puts errors in output, in the order they were written.
    const std::string command =
        "cd '" + folder + "' && '" + std::string(ZONDAR_NTF2DXF) + "' " + arguments + " 2>&1";
    Outcome outcome{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    // Reads until end of file. pclose then waits for the shell, and its wait status gives the exit
    // code.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        outcome.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Tile builds a file around these records. The good tile translates, and the bad one fails while
// it is read, as the expected messages below show.
const std::string kGoodTile = Tile({"15000001        00110%", "2100000110001000100000200 0%"});
const std::string kBadTile = Tile({"2100000110    000000000000 0%"});

TEST(Ntf2dxf, UsageErrorsExitWithTwo) {
    for (const char* arguments :
         {"", "--bogus a.ntf", "-j", "-j 0 a.ntf", "-j x a.ntf", "-o", "--merge a.ntf b.ntf",
          "--clip a.ntf", "--merge --box 1,2,3,4 a.ntf", "--box 1,2,3,4"}) {
        const Outcome outcome = RunNtf2dxf(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_NE(outcome.output.find("Usage: ntf2dxf"), std::string::npos) << arguments;
    }
    EXPECT_EQ(RunNtf2dxf("--help").status, 0);
    const Outcome version = RunNtf2dxf("--version");
    EXPECT_EQ(version.status, 0);
    // The version line is exact, with ZONDAR_VERSION joined into the literal.
    EXPECT_EQ(version.output, "ntf2dxf (ZONDAR) " ZONDAR_VERSION "\n");
}

TEST(Ntf2dxf, ABoxGivenWronglyShowsTheExpectedForm) {
    for (const char* box : {"1,2,3", "1,2,3,4,5", "a,b,c,d", "530100,180100,530600,", "1,2,1,5",
                            "1,2,5,2", "1;2;3;4", "1,2,3,inf", "", "--box=1,2,3"}) {
        // The last case is passed as it stands, to test the --box= form. The others are quoted so
        // that an empty box still arrives as an argument.
        const std::string arguments = std::string(box).starts_with("--")
                                          ? std::string(box)
                                          : "--box '" + std::string(box) + "'";
        const Outcome outcome = RunNtf2dxf(arguments + " a.ntf");
        EXPECT_EQ(outcome.status, 2) << box;
        EXPECT_NE(outcome.output.find("ntf2dxf: --box needs "), std::string::npos) << box;
        EXPECT_NE(outcome.output.find(" as E0,N0,E1,N1 in metres (such as "
                                      "530100,180100,530600,180400), not '"),
                  std::string::npos)
            << outcome.output;
        EXPECT_NE(outcome.output.find("Usage: ntf2dxf"), std::string::npos) << box;
    }
    // A box of zero width, E0 equal to E1, adds a phrase about size to the message.
    EXPECT_NE(RunNtf2dxf("--box 1,2,1,5 a.ntf").output.find("a box of some width and height"),
              std::string::npos);
}

TEST(Ntf2dxf, ABoxWithoutMergeTranslatesEachTileItMeetsIntoTheOutputFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("archive/east"));
    std::filesystem::create_directory(dir.File("out"));
    WriteFile(dir.File("archive/tq3080sw.ntf"), kGoodTile);
    WriteFile(
        dir.File("archive/east/TQ3080SE.NTF"),
        Tile({"15000001        00110%", "2100000110001000100000200 0%"}, 1250, 530500, 180000));
    WriteFile(dir.File("archive/bad.ntf"), "01HELLO0%\r\n");
    // One tile met: -o is still the folder of its drawing, which is cut to the box.
    Outcome outcome =
        RunNtf2dxf("-q --box 530600,180100,530700,179000 --clip -o out archive", dir.path());
    // bad.ntf is not a tile, yet it is still reported and sets status 1, while the tile that meets
    // the box is still written.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output,
              "archive/bad.ntf: NTF file archive/bad.ntf holds no section header record\n");
    // The west tile does not meet the box, so nothing is written for it.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/tq3080sw.dxf")));
    const std::string clipped = ReadFile(dir.File("out/TQ3080SE.dxf"));
    // Clipping sets $EXTMIN to the box's lower corner, 530600 and 179000, so the northings were
    // put in order. No BDYPOST insert survives the cut.
    EXPECT_NE(clipped.find("$EXTMIN\r\n 10\r\n530600.00\r\n 20\r\n179000.00"), std::string::npos);
    EXPECT_EQ(clipped.find("BDYPOST\r\n 10"), std::string::npos);

    // Both tiles met, whole, beside themselves.
    outcome = RunNtf2dxf("-q --box 530000,180000,531000,180500 archive/tq3080sw.ntf archive/east",
                         dir.path());
    // Without -o, each tile met is written beside its input.
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(ReadFile(dir.File("archive/east/TQ3080SE.dxf")).find("BDYPOST\r\n 10\r\n530501.00"),
              std::string::npos);
    EXPECT_NE(ReadFile(dir.File("archive/tq3080sw.dxf")).find("BDYPOST"), std::string::npos);
}

TEST(Ntf2dxf, ABoxThatMeetsNoTileIsAnErrorThatWritesNothing) {
    TempDir dir;
    WriteFile(dir.File("tq3080sw.ntf"), kGoodTile);
    for (const char* merge : {"--merge ", ""}) {
        const Outcome outcome = RunNtf2dxf(
            std::string("-q ") + merge + "--box 600000,100000,600100,100100 -o site.dxf .",
            dir.path());
        EXPECT_EQ(outcome.status, 1) << merge;
        // One drawing's failure is told under the drawing's path; a batch has none.
        EXPECT_EQ(outcome.output, std::string(*merge != '\0' ? "site.dxf" : "ntf2dxf") +
                                      ": no Land-Line tile meets the box "
                                      "600000,100000,600100,100100\n")
            << merge;
        EXPECT_FALSE(std::filesystem::exists(dir.File("site.dxf"))) << merge;
        EXPECT_FALSE(std::filesystem::exists(dir.File("tq3080sw.dxf"))) << merge;
    }
}

TEST(Ntf2dxf, OneInputGoesBesideItOrWhereOutputSays) {
    TempDir dir;
    WriteFile(dir.File("tq3080.ntf"), kGoodTile);
    // With no -o, tq3080.ntf becomes tq3080.dxf in the same folder.
    EXPECT_EQ(RunNtf2dxf("tq3080.ntf", dir.path()).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("tq3080.dxf")));
    // -o is used exactly as given, with no extension added.
    EXPECT_EQ(RunNtf2dxf("-q -o plan tq3080.ntf", dir.path()).status, 0);
    EXPECT_EQ(ReadFile(dir.File("plan")), ReadFile(dir.File("tq3080.dxf")));
}

TEST(Ntf2dxf, SeveralInputsGoIntoTheOutputFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("maps"));
    std::filesystem::create_directory(dir.File("out"));
    WriteFile(dir.File("maps/tq1234.ntf"), kGoodTile);
    WriteFile(dir.File("maps/TQ1235.NTF"), kGoodTile);
    // With several inputs, -o names a folder; the trailing slash is accepted. Each output keeps
    // its input's stem, case included, and ends in .dxf.
    EXPECT_EQ(RunNtf2dxf("-q -o out/ maps/tq1234.ntf maps/TQ1235.NTF", dir.path()).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/tq1234.dxf")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/TQ1235.dxf")));
    EXPECT_EQ(RunNtf2dxf("-q maps/tq1234.ntf maps/TQ1235.NTF", dir.path()).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("maps/tq1234.dxf")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("maps/TQ1235.dxf")));
}

TEST(Ntf2dxf, AFailureIsOneLineAndTheOthersAreStillTranslated) {
    TempDir dir;
    WriteFile(dir.File("a.ntf"), kGoodTile);
    WriteFile(dir.File("b.ntf"), kBadTile);
    WriteFile(dir.File("c.ntf"), kGoodTile);
    // Runs with -j 2. One input fails while it is read, and one cannot be opened.
    const Outcome outcome = RunNtf2dxf("-q -j 2 a.ntf b.ntf missing.ntf c.ntf", dir.path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("b.ntf: Error reading NTF file at line 5\n"), std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("missing.ntf: Cannot read NTF file missing.ntf: No such file or "
                                  "directory\n"),
              std::string::npos)
        << outcome.output;
    // -q leaves only the two failure lines. Both good inputs are still written in full, through to
    // the EOF record.
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 2);
    EXPECT_TRUE(ReadFile(dir.File("a.dxf")).ends_with("EOF\r\n"));
    EXPECT_TRUE(ReadFile(dir.File("c.dxf")).ends_with("EOF\r\n"));
}

TEST(Ntf2dxf, ADrawingIntoAPipeClosedEarlyIsAFailureNotADeath) {
    // SIGPIPE is ignored, so that no write can be cut by it: the drawing fails with a message.
    TempDir dir;
    std::vector<std::string> records;
    // Many records make a drawing that is still being written after head has taken its one byte
    // and closed the pipe.
    for (int i = 0; i < 2000; ++i) {
        records.push_back("15000001        00110%");
        records.push_back("2100000110001000100000200 0%");
    }
    WriteFile(dir.File("tile.ntf"), Tile(records));
    const std::string command = "cd '" + dir.path().string() + "' && bash -c \"set -o pipefail; '" +
                                ZONDAR_NTF2DXF +
                                "' -q -o /dev/stdout tile.ntf 2>errors | head -c 1 >/dev/null\"";
    // With pipefail the pipeline's status is ntf2dxf's rather than head's. A death by SIGPIPE
    // would show as 141, not 1.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(dir.File("errors")),
              "tile.ntf: Error writing DXF file /dev/stdout: Broken pipe\n");
}

TEST(Ntf2dxf, InputsWritingOneOutputGoInOrderAndTheLastWins) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("one"));
    std::filesystem::create_directory(dir.File("two"));
    WriteFile(dir.File("one/tq.ntf"), kGoodTile);
    WriteFile(dir.File("two/tq.ntf"),
              Tile({"15000001        00130%", "2100000110001000100000200 0%"}));
    // Both inputs map to ./tq.dxf. The run warns and still succeeds, even with -j 2.
    const Outcome outcome = RunNtf2dxf("-q -j 2 -o . one/tq.ntf two/tq.ntf", dir.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find("warning: one/tq.ntf, two/tq.ntf all write"), std::string::npos)
        << outcome.output;
    // BDYMEREI comes only from two/tq.ntf, so the input given last is the one whose drawing
    // remains.
    EXPECT_NE(ReadFile(dir.File("tq.dxf")).find("BDYMEREI\r\n 10"), std::string::npos);
}

TEST(Ntf2dxf, MergeWritesOneDrawingAndNamesTheTilesThatFail) {
    TempDir dir;
    WriteFile(dir.File("a.ntf"), kGoodTile);
    WriteFile(dir.File("b.ntf"), kBadTile);
    WriteFile(dir.File("c.ntf"), Tile({"15000001        00130%", "2100000110001000100000200 0%"},
                                      2500, 530500, 180000));
    const Outcome outcome =
        RunNtf2dxf("-q --merge -o site.dxf a.ntf b.ntf missing.ntf c.ntf", dir.path());
    // Failing tiles set status 1, but the drawing is still written from the others.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output,
              "b.ntf: Error reading NTF file at line 5\n"
              "missing.ntf: Cannot read NTF file missing.ntf: No such file or directory\n");
    const std::string site = ReadFile(dir.File("site.dxf"));
    EXPECT_TRUE(site.ends_with("EOF\r\n"));
    // Each good tile's symbols appear at that tile's own coordinates in the one drawing.
    EXPECT_NE(site.find("BDYPOST\r\n 10\r\n530001.00"), std::string::npos);
    EXPECT_NE(site.find("BDYMEREI\r\n 10\r\n530501.00"), std::string::npos);

    // Through a pipe the same bytes; the tiles are set aside in the temporary folder.
    EXPECT_EQ(RunNtf2dxf("-q --merge -o /dev/stdout a.ntf c.ntf >piped.dxf", dir.path()).status, 0);
    EXPECT_EQ(RunNtf2dxf("-q --merge -o both.dxf a.ntf c.ntf", dir.path()).status, 0);
    // A merge into /dev/stdout yields the same bytes as a merge into a named file.
    EXPECT_EQ(ReadFile(dir.File("piped.dxf")), ReadFile(dir.File("both.dxf")));
}

TEST(Ntf2dxf, MergeRefusesATileGivenTwice) {
    TempDir dir;
    WriteFile(dir.File("a.ntf"), kGoodTile);
    WriteFile(dir.File("c.ntf"), kGoodTile);
    std::filesystem::create_symlink("a.ntf", dir.File("link.ntf"));
    // The same tile is refused whether it is named again, reached through ./ or reached through a
    // symbolic link.
    for (const char* again : {"a.ntf", "./a.ntf", "link.ntf"}) {
        const Outcome outcome =
            RunNtf2dxf("-q --merge -o site.dxf a.ntf c.ntf " + std::string(again), dir.path());
        // A repeated tile exits with 2 and writes no drawing. The message names the repeated
        // argument and the one it repeats.
        EXPECT_EQ(outcome.status, 2) << again;
        EXPECT_EQ(outcome.output, std::string(again) + ": Land-Line file " + again +
                                      " is the same file as a.ntf; one drawing takes each tile "
                                      "once\n");
        EXPECT_FALSE(std::filesystem::exists(dir.File("site.dxf"))) << again;
    }
}

TEST(Ntf2dxf, DescriptiveNames) {
    TempDir dir;
    WriteFile(dir.File("t.ntf"), kGoodTile);
    EXPECT_EQ(RunNtf2dxf("-q --descriptive t.ntf", dir.path()).status, 0);
    // With --descriptive, the layer group carries a descriptive name such as Bdy_Post_Stone.
    EXPECT_NE(ReadFile(dir.File("t.dxf")).find(" 8\r\nBdy_Post_Stone\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zondar
