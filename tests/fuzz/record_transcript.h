#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "ntf/byte_source.h"
#include "ntf/ntf_errors.h"
#include "ntf/record_reader.h"

namespace zondar::test {

// What a reading finds: the line count, every record with the line it ends on, and how the
// reading ended, with the line it names. Two readings of the same text must agree on all of it.
inline std::string RecordTranscript(RecordReader& reader) {
    std::string out = std::to_string(reader.LineCount()) + " lines\n";
    try {
        std::string_view record;
        if (!reader.FindSectionHeader(record)) return out + "no section header\n";
        do {
            out += std::to_string(reader.LineIndex()) + ": ";
            out += record;
            out += '\n';
        } while (reader.NextRecord(record));
        out += "end at " + std::to_string(reader.LineIndex()) + "\n";
    } catch (const NtfFormatError& e) {
        out += "failed at " + std::to_string(reader.LineIndex()) + ": " + e.what() + "\n";
    } catch (const NtfReadError& e) {
        out += std::string("unread: ") + e.what() + "\n";
    }
    return out;
}

// A text handed out in pieces of random sizes, from one byte up to `largest`, as a pipe or a
// browser's slices may: together with a small reading buffer, records are cut at every place.
class RandomPieces : public ByteSource {
public:
    RandomPieces(std::string_view text, std::size_t largest, unsigned seed)
        : text_(text), largest_(largest), seed_(seed), random_(seed) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        std::size_t n = std::uniform_int_distribution<std::size_t>(1, largest_)(random_);
        n = std::min({n, size, text_.size() - at_});
        text_.copy(buffer, n, at_);
        at_ += n;
        return n;
    }
    bool Rewind() override {
        at_ = 0;
        random_.seed(seed_ + 1);
        return true;
    }

private:
    std::string_view text_;
    std::size_t largest_;
    unsigned seed_;
    std::minstd_rand random_;
    std::size_t at_ = 0;
};

}  // namespace zondar::test
