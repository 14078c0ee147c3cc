#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zondar {

// A file's bytes in a buffer that the read fills without clearing it first.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t lines = 0;  // counted as the bytes were read

    std::string_view View() const { return {data.get(), size}; }
};

// Asked while a file is read: before it is opened, between its pieces and whenever a wait for
// a pipe or a terminal is interrupted. It raises to end the reading, as a stop of the
// translation does; the reading lets the exception through.
using ReadingCheck = std::function<void()>;

// Reads a whole NTF file, up to its first NUL byte, which ends the text. Raises NtfReadError
// naming the file and the reason, or what check raises.
void ReadWholeFile(const std::string& path, FileBytes& bytes, const ReadingCheck& check = {});

// The start of a file, enough to read a tile's header without reading the whole tile: how many
// bytes were read, fewer than asked when the file ended, and what names the file whatever path
// reached it (its device and inode; on Windows, its volume's serial number and file index).
struct FileStart {
    std::size_t size = 0;
    std::pair<unsigned long long, unsigned long long> identity;
};

// Reads the first bytes of a file into buffer, as many as it holds. Raises NtfReadError as
// ReadWholeFile does.
FileStart ReadFileStart(const std::string& path, std::span<char> buffer);

}  // namespace zondar
