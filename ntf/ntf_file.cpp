#include "ntf/ntf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ntf/ntf_errors.h"

namespace zondar {

namespace {

[[noreturn]] void CannotRead(const std::string& path, int err) {
    throw NtfReadError("Cannot read NTF file " + path + ": " + std::strerror(err));
}

class InputFile {
public:
    explicit InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The first carriage return or line feed at or after p, or end; sixteen bytes at a time where
// the processor allows, since this runs over every byte of a tile.
const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, carriageReturn), _mm_cmpeq_epi8(chunk, lineFeed)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return p;
}

}  // namespace

void ReadWholeFile(const std::string& path, FileBytes& bytes) {
    bytes = {};
    InputFile file(path);
    if (file.fd() < 0) CannotRead(path, errno);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) CannotRead(path, errno);
    if (S_ISDIR(info.st_mode)) CannotRead(path, EISDIR);
    // Regular files are read in one piece, the extra byte showing the end without a second
    // read; pipes and devices grow the buffer as they deliver. The buffer is not cleared first,
    // as the read overwrites what is kept of it.
    std::size_t capacity =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const ssize_t n = ::read(file.fd(), buffer.get() + used, capacity - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            CannotRead(path, errno);
        }
        if (n == 0) break;
        // A NUL byte ends the text: nothing behind it is needed, so an endless device stops.
        const void* nul = std::memchr(buffer.get() + used, '\0', static_cast<std::size_t>(n));
        if (nul != nullptr) {
            used = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.get());
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    bytes.data = std::move(buffer);
    bytes.size = used;
}

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    const char* data = text.data();
    const char* end = data + text.size();
    if (const void* nul = std::memchr(data, '\0', text.size())) end = static_cast<const char*>(nul);
    for (const char* start = data; start < end;) {
        const char* lineEnd = FindLineEnd(start, end);
        lines.emplace_back(start, static_cast<std::size_t>(lineEnd - start));
        if (lineEnd == end) break;
        start = lineEnd + ((lineEnd[0] == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ? 2 : 1);
    }
}

}  // namespace zondar
