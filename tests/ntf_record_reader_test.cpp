#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>
#include <thread>
#include <vector>

#include "fuzz/record_transcript.h"
#include "ntf/ntf_lines.h"
#include "ntf/record_reader.h"
#include "test_support.h"

namespace zondar {
namespace {

using test::RandomPieces;
using test::RecordTranscript;

std::string WholeTranscript(std::string_view text) {
    RecordReader reader;
    reader.LoadText(text);
    return RecordTranscript(reader);
}

std::string PiecesTranscript(std::string_view text, std::size_t bufferPiece,
                             std::size_t largestRead, unsigned seed) {
    ReadingBuffer buffer(bufferPiece);
    RecordReader reader(buffer);
    RandomPieces pieces(text, largestRead, seed);
    reader.LoadSource(pieces);
    return RecordTranscript(reader);
}

// Texts whose lines and records the reading in pieces must cut everywhere: every kind of line
// end, CR LF pairs, continued records, a NUL, a last line without its end.
std::vector<std::string> Texts() {
    const std::string tile =
        test::Tile({"23000001        00010%", "2100000120002000000000000 1%", "00000100000100 0%",
                    "11000003100005ABCDE0%", "120003025400000%"});
    std::string crOnly = tile;
    std::string lfOnly;
    for (std::size_t i = 0; i < tile.size(); ++i) {
        if (tile.compare(i, 2, "\r\n") == 0) {
            lfOnly += '\n';
            ++i;
        } else {
            lfOnly += tile[i];
        }
    }
    for (char& c : crOnly) {
        if (c == '\n') c = '\r';
    }
    std::string withNul = tile;
    withNul.insert(withNul.find("11000003"), std::string("\0", 1));
    return {tile,
            lfOnly,
            crOnly,
            withNul,
            tile.substr(0, tile.find("99END")) + "99END",
            tile.substr(0, tile.find("00000100000100")),
            test::ReadFile(std::string(ZONDAR_TEST_DATA) + "/small.ntf"),
            test::ReadFile(std::string(ZONDAR_TEST_DATA) + "/small_2500_lf.ntf")};
}

// However the bytes arrive and however small the buffer, the reading finds what the reading of
// the whole text finds: its lines, its records, and where and how it fails.
TEST(RecordReaderPieces, FindWhatTheWholeTextHolds) {
    for (const std::string& text : Texts()) {
        const std::string whole = WholeTranscript(text);
        for (const std::size_t bufferPiece : {1, 2, 3, 5, 8, 13, 64, 4096}) {
            for (const std::size_t largestRead : {1, 2, 7, 100, 1 << 20}) {
                for (unsigned seed = 0; seed < 3; ++seed) {
                    ASSERT_EQ(PiecesTranscript(text, bufferPiece, largestRead, seed), whole)
                        << "buffer " << bufferPiece << ", reads up to " << largestRead << ", seed "
                        << seed << ", text:\n"
                        << text.substr(0, 200);
                }
            }
        }
    }
}

// Damaged tiles fail at a line they hold, with the reason where one is told; read whole or in
// pieces alike.
TEST(RecordReaderFaults, NameALineThatExists) {
    const std::string header = test::SectionHeader(1250, 530000, 180000, 10);
    const std::string start = "01TILE0%\r\n" + header;
    const struct {
        const char* name;
        std::string text;
        std::string ending;  // the transcript's last line
    } cases[] = {
        {"empty file", "", "no section header"},
        {"a text without a section header", "a text\nof three\nlines\n", "no section header"},
        {"99 before the section header", "01TILE0%\r\n99END0%\r\n", "no section header"},
        {"no end record", start + "15000001        00010%\r\n",
         "failed at 4: the file ends before its end-of-transfer record \"99\""},
        {"cut inside a continued record", start + "15000001        00011%\r\n00AB1%\r\n",
         "failed at 5: the file ends inside a record"},
        {"cut inside its last line", start + "15000001        00011%\r\n00AB",
         "failed at 5: the file ends inside a record"},
        {"empty lines inside a continued record", "01HEADER0%\r\n071%\r\n\r\n\r\n\r\n99END0%\r\n",
         "failed at 2: a continuation line too short"},
        {"CR CR LF inside a continued record", "01HEADER0%\r\n071%\r\r\n00AB0%\r\n99END0%\r\n",
         "failed at 2: a continuation line too short"},
        {"LF CR inside a continued record", "01HEADER0%\n\r071%\n\r00AB0%\n\r99END0%\n\r",
         "failed at 3: a continuation line too short"},
        {"continuation shorter than its type", start + "15000001        00011%\r\n0\r\n",
         "failed at 5: a continuation line too short"},
        {"continuation of its type and one character",
         start + "15000001        00011%\r\n00X\r\n99END0%\r\n",
         "failed at 5: a continuation line too short"},
        {"a line of a mebibyte", start + std::string(1 << 20, 'A') + "\r\n99END0%\r\n",
         "failed at 4: a line longer than any tile holds"},
    };
    for (const auto& c : cases) {
        const std::string whole = WholeTranscript(c.text);
        const std::size_t lastLine = whole.find_last_of('\n', whole.size() - 2);
        EXPECT_EQ(whole.substr(lastLine == std::string::npos ? 0 : lastLine + 1), c.ending + "\n")
            << c.name << ":\n"
            << whole;
        EXPECT_EQ(PiecesTranscript(c.text, 7, 3, 1), whole) << c.name;
        EXPECT_EQ(PiecesTranscript(c.text, ReadingBuffer::kPiece, 1 << 20, 1), whole) << c.name;
    }
}

// A file on a disk larger than a piece is counted by reading it through once; a pipe larger
// than a piece cannot be, but its records are read all the same, in the same few kilobytes.
TEST(RecordReaderFiles, FilesAndPipesOfAnySize) {
    test::TempDir dir;
    std::vector<std::string> records;
    for (int i = 0; i < 400; ++i) {
        records.push_back("15000001        00010%");
        records.push_back("2100000110001000100000200 0%");
    }
    const std::string tile = test::Tile(records);
    ASSERT_GT(tile.size(), 16384u);
    const std::string whole = WholeTranscript(tile);
    const std::string path = dir.File("tile.ntf");
    test::WriteFile(path, tile);
    for (const std::size_t piece : {std::size_t{4096}, ReadingBuffer::kPiece}) {
        ReadingBuffer buffer(piece);
        RecordReader reader(buffer);
        reader.LoadFile(path);
        EXPECT_EQ(reader.LineCount(), CountLines(tile));
        EXPECT_EQ(RecordTranscript(reader), whole) << piece;
        EXPECT_EQ(buffer.Capacity(), piece);

#ifndef _WIN32
        // Windows has no named pipe in the file system to read a tile from.
        const std::string fifo = dir.File("fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::thread writer([&] { test::WriteFile(fifo, tile); });
        RecordReader fromPipe(buffer);
        fromPipe.LoadFile(fifo);
        const std::string piped = RecordTranscript(fromPipe);
        fromPipe.Release();
        writer.join();
        ::unlink(fifo.c_str());
        // Larger than the piece: the count is unknown; smaller: counted where it lies.
        const std::size_t counted = piece < tile.size() ? 0 : CountLines(tile);
        EXPECT_EQ(piped, std::to_string(counted) + whole.substr(whole.find(' '))) << piece;
#endif
    }
}

TEST(RecordReaderFiles, FailuresNameTheFileAndTheReason) {
    test::TempDir dir;
    RecordReader reader;
    try {
        reader.LoadFile(dir.File("missing.ntf"));
        ADD_FAILURE() << "read a missing file";
    } catch (const NtfReadError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read NTF file " + dir.File("missing.ntf") +
                                             ": No such file or directory");
    }
    try {
        reader.LoadFile(dir.path().string());
        ADD_FAILURE() << "read a folder";
    } catch (const NtfReadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot read NTF file " + dir.path().string() + ": Is a directory");
    }
}

}  // namespace
}  // namespace zondar
