#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zondar {

// Where the bytes of a tile come from, a piece at a time: a file, standard input or a pipe, a
// text in memory, or a browser's slices of a file. The reading asks for up to `size` bytes at
// a time and never needs to know how many there are in all.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies the next bytes into buffer, at most size of them and at least one unless the
    // source has ended; returns how many, 0 at its end. A failure raises NtfReadError.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Goes back to the first byte for a second reading; false for a source that cannot, such
    // as a pipe, which is then left where it was.
    virtual bool Rewind() { return false; }
};

// A text in memory handed out as a source, in pieces of at most `piece` bytes.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text, std::size_t piece = static_cast<std::size_t>(-1))
        : text_(text), piece_(piece) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, text_.size() - at_});
        if (n > 0) std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return n;
    }
    bool Rewind() override {
        at_ = 0;
        return true;
    }

private:
    std::string_view text_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

}  // namespace zondar
