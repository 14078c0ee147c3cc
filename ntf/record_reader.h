#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ntf/byte_source.h"
#include "ntf/ntf_file.h"

namespace zondar {

// The room a tile is read into, a piece at a time: kept from tile to tile, so that a batch
// takes it once, and taken only when a file is first read. A line longer than a piece widens
// it, up to the longest line a tile may have.
class ReadingBuffer {
public:
    // Half a mebibyte read as fast as larger pieces and fits the processor's cache.
    static constexpr std::size_t kPiece = std::size_t{512} * 1024;
    // No Land-Line line comes near this; a longer one is a damaged file, not one to hold.
    static constexpr std::size_t kLongestLine = std::size_t{1} << 20;

    explicit ReadingBuffer(std::size_t piece = kPiece) : piece_(piece) {}

    char* Data();
    std::size_t Capacity() const { return capacity_; }
    // Makes room for twice as much, keeping the first `kept` bytes; false at the longest line.
    bool Widen(std::size_t kept);

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t piece_;
};

// The lines of one NTF file and the logical records they hold, walked by a 0-based line index.
// The file is read a piece at a time; a line lies within a piece, and only a record continued
// over several lines is copied. The index is left on the last line of the record just
// assembled, so that a failure can name the line being read. A record handed out stays valid
// until the next one is asked for.
class RecordReader {
public:
    // Reads into a buffer of its own, or into one kept for many tiles.
    RecordReader();
    explicit RecordReader(ReadingBuffer& buffer);
    ~RecordReader();

    // Opens a file and counts its lines, for the display's progress: a file on a disk is read
    // twice when it is larger than one piece; a pipe larger than one piece leaves the count
    // at 0, unknown. check is asked now and then. Raises NtfReadError naming the file and the
    // reason, or what check raises.
    void LoadFile(const std::string& path, const ReadingCheck& check = {});
    // The same for a source that outlives the reading: one that cannot go back to its start
    // (a pipe) leaves the count at 0 when it is larger than one piece.
    void LoadSource(ByteSource& source, const ReadingCheck& check = {});
    // Reads text that the caller keeps alive while the reader uses it; nothing is copied.
    void LoadText(std::string_view text);
    // Reads from a source without counting its lines, as far as it is asked; check is asked
    // before each piece. The first read asks for no more than firstRead bytes (a header is
    // near the start of a tile). source must outlive the reading.
    void ReadFrom(ByteSource& source, const ReadingCheck& check = {},
                  std::size_t firstRead = static_cast<std::size_t>(-1));
    // Lets go of the file or source, once it is done with.
    void Release();

    std::size_t LineCount() const { return lineCount_; }
    int LineIndex() const { return lineIndex_; }

    // Skips the lines before the section header record "07" (the first line is never looked
    // at) and assembles it. False when the termination record "99" comes first, or the text
    // ends first.
    bool FindSectionHeader(std::string_view& header);
    // Assembles the logical record after the current one; false at the termination record.
    bool NextRecord(std::string_view& record);

private:
    void Begin(ByteSource* source, const ReadingCheck& check, std::size_t firstRead);
    [[noreturn]] void TooManyLines() const;
    [[noreturn]] static void LineTooLong();
    void CountLines();
    bool HasLine();
    void Refill();
    std::string_view NextLine();
    [[noreturn]] void EndedEarly(const char* where);
    std::string_view Assemble(std::string_view first);

    std::unique_ptr<ReadingBuffer> ownBuffer_;
    ReadingBuffer* buffer_;
    std::unique_ptr<FileSource> file_;  // the file, when the reader opened it
    ByteSource* source_ = nullptr;      // where more bytes come from; null for a whole text
    ReadingCheck check_;                // asked before each piece
    std::string name_;                  // the file's path, for a message; empty for a text
    const char* next_ = nullptr;        // the start of the line after the current one
    const char* end_ = nullptr;         // the end of the bytes read so far
    std::size_t scanned_ = 0;           // bytes from next_ on known to hold no line end
    std::size_t firstRead_ = 0;         // the most the next read may ask for
    bool ended_ = true;                 // the source has no more bytes, or a NUL was read
    std::size_t lineCount_ = 0;
    std::size_t linesTaken_ = 0;
    std::string joined_;  // a record continued over several lines
    int lineIndex_ = 0;
};

}  // namespace zondar
