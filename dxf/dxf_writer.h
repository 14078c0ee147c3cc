#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "dxf/output_file.h"

namespace zondar {

// The mebibyte in which a writer collects lines before it hands them to the system, made on
// first use. A writer makes its own, or borrows one that outlives it, so that a translator that
// runs thousands of small tiles makes it once and not once a tile; one writer uses it at a time.
class DxfWriterBuffer {
public:
    static constexpr std::size_t kSize = std::size_t{1} << 20;
    char* Bytes();

private:
    std::unique_ptr<char[]> bytes_;
};

// The DXF output: text lines, each ended by carriage return and line feed. Lines collect in a
// large buffer; every hand-over to the system is checked, and a failure raises DxfWriteError
// naming the file and the system's reason, so nothing is written after it. A drawing created
// by name appears under it only when Close succeeds; until then the name keeps what it held.
class DxfWriter {
public:
    DxfWriter() = default;
    // A writer that collects its lines in `buffer`, which it borrows until it is destroyed.
    explicit DxfWriter(DxfWriterBuffer& buffer) : buffer_(&buffer) {}
    ~DxfWriter();
    DxfWriter(const DxfWriter&) = delete;
    DxfWriter& operator=(const DxfWriter&) = delete;

    // Starts the drawing at path. Raises DxfCreateError.
    void Create(const std::string& path);
    // Writes to a caller's descriptor (a test pipe, standard output); not closed by Close.
    void Attach(int fd, const std::string& name);
    // Collects the lines in memory only, for tests and measurements.
    void OpenInMemory();
    // Collects the lines in `text`, emptied first, which the caller keeps alive while the writer
    // is open: a string kept from one drawing to the next keeps its room.
    void OpenInMemory(std::string& text);

    bool IsOpen() const { return open_; }
    // For Close's wait for another writer of the drawing: see OutputFile::SetWaitCheck.
    void SetWaitCheck(std::function<void()> check) { file_.SetWaitCheck(std::move(check)); }

    void Line(std::string_view text) {
        if (!open_) FailClosed();
        if (used_ + text.size() + 2 > capacity_)
            Spill(text);
        else {
            std::memcpy(bytes_ + used_, text.data(), text.size());
            used_ += text.size();
            bytes_[used_++] = '\r';
            bytes_[used_++] = '\n';
        }
    }
    // Bytes as they are, line ends included by the caller; for runs of fixed lines.
    void Raw(std::string_view bytes) {
        if (!open_) FailClosed();
        if (used_ + bytes.size() > capacity_) {
            SpillRaw(bytes);
        } else {
            std::memcpy(bytes_ + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        }
    }
    // Room for n bytes at the end of the buffer, n being at most the buffer's size (a mebibyte,
    // far more than the longest entity line needs); the caller fills them and then calls
    // Commit(n).
    char* Reserve(std::size_t n) {
        if (!open_) FailClosed();
        assert(n <= capacity_);
        if (used_ + n > capacity_) Flush();
        return bytes_ + used_;
    }
    void Commit(std::size_t n) { used_ += n; }
    // A group-code line and its value line.
    void Pair(std::string_view code, std::string_view value) {
        Line(code);
        Line(value);
    }

    // Hands everything to the system, closes the file and puts the drawing under its name.
    // Raises DxfWriteError, after which an earlier drawing of that name is untouched.
    void Close();
    // Ends without a drawing: what was written is discarded, and an earlier drawing of that name
    // stays as it was. Never raises.
    void Abandon() noexcept;

    // What an in-memory writer has collected.
    const std::string& Contents() const { return *memory_; }
    const std::string& Path() const { return path_; }

private:
    void Begin(const std::string& name, int fd, bool inMemory);
    void Spill(std::string_view text);
    void SpillRaw(std::string_view bytes);
    void WriteAll(const char* data, std::size_t size);
    void Flush();
    [[noreturn]] void FailClosed() const;
    [[noreturn]] void Fail(int err) const;

    DxfWriterBuffer ownBuffer_;
    DxfWriterBuffer* buffer_ = &ownBuffer_;
    char* bytes_ = nullptr;  // the buffer's bytes, once the writer is open
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    OutputFile file_;  // the drawing created by name
    int fd_ = -1;      // a caller's descriptor, when attached
    bool inMemory_ = false;
    bool open_ = false;
    std::string path_;
    std::string ownMemory_;
    std::string* memory_ = &ownMemory_;  // where an in-memory writer collects its lines
};

}  // namespace zondar
