#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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

// The first bytes of a file, at most `most` of them: enough to read a tile's header without
// reading the whole tile. Fewer than `most` means the file ended. Raises NtfReadError as
// ReadWholeFile does.
std::string ReadFileStart(const std::string& path, std::size_t most);

}  // namespace zondar
