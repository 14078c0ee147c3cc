#pragma once

#include <cstddef>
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

// Reads a whole NTF file, up to its first NUL byte, which ends the text. Raises NtfReadError
// naming the file and the reason.
void ReadWholeFile(const std::string& path, FileBytes& bytes);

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
