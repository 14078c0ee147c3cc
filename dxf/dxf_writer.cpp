/*
 * Implements DxfWriter's three destinations: a file opened by path through OutputFile, a caller's
 * descriptor, or an in-memory string. Begin resets the shared buffer state for whichever
 * destination was chosen. Flush hands the used bytes to that destination, and SpillRaw covers text
 * too long for the room left. Close commits a named file only after a successful flush. Abandon
 * discards the file and never raises.
 */
#include "dxf/dxf_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compat/std_compat.h"
#include "dxf/dxf_errors.h"

namespace zondar {

namespace {

std::string SystemReason(int err) { return std::strerror(err); }

}  // namespace

char* DxfWriterBuffer::Bytes() {
    // The mebibyte is allocated on the first call, without being zeroed, and reused afterwards. A
    // buffer shared by many writers is therefore allocated once.
    if (!bytes_) bytes_ = compat::make_unique_for_overwrite<char[]>(kSize);
    return bytes_.get();
}

// A writer destroyed without Close discards its file, so no half-written drawing takes the name.
DxfWriter::~DxfWriter() { Abandon(); }

void DxfWriter::Create(const std::string& path) {
    // Anything still open from an earlier use is discarded before the new file is opened.
    Abandon();
    file_.Open(path);
    // The descriptor stays -1 here because WriteAll sends to the file whenever the file is open.
    Begin(path, -1, false);
}

void DxfWriter::Attach(int fd, const std::string& name) {
    Abandon();
    Begin(name, fd, false);
}

void DxfWriter::OpenInMemory() { OpenInMemory(ownMemory_); }

void DxfWriter::OpenInMemory(std::string& text) {
    Abandon();
    memory_ = &text;
    memory_->clear();
    Begin("(memory)", -1, true);
}

void DxfWriter::Begin(const std::string& name, int fd, bool inMemory) {
    path_ = name;
    fd_ = fd;
    inMemory_ = inMemory;
    bytes_ = buffer_->Bytes();
    capacity_ = DxfWriterBuffer::kSize;
    used_ = 0;
    open_ = true;
}

void DxfWriter::Spill(std::string_view text) {
    SpillRaw(text);
    SpillRaw("\r\n");
}

// After Flush, used_ is 0, so any text up to capacity_ fits at the buffer's start. Only a longer
// text bypasses the buffer.
void DxfWriter::SpillRaw(std::string_view bytes) {
    Flush();
    if (bytes.size() <= capacity_) {
        std::memcpy(bytes_, bytes.data(), bytes.size());
        used_ = bytes.size();
    } else if (inMemory_) {
        memory_->append(bytes);  // longer than the buffer: it goes out on its own
    } else {
        WriteAll(bytes.data(), bytes.size());
    }
}

void DxfWriter::WriteAll(const char* data, std::size_t size) {
    if (file_.IsOpen()) {
        file_.Write(data, size);
        return;
    }
    // write may take fewer bytes than asked, so the loop continues from where it stopped. EINTR is
    // retried. Any other error raises through Fail, which does not return.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void DxfWriter::Flush() {
    if (used_ == 0) return;
    if (inMemory_) {
        memory_->append(bytes_, used_);
    } else {
        WriteAll(bytes_, used_);
    }
    used_ = 0;
}

// If the flush fails, Abandon discards the partial drawing before the error propagates. The file
// is committed only after everything was handed over. An attached descriptor is only forgotten,
// not closed.
void DxfWriter::Close() {
    if (!open_) return;
    try {
        Flush();
    } catch (...) {
        Abandon();
        throw;
    }
    open_ = false;
    fd_ = -1;
    if (file_.IsOpen()) file_.Commit();
}

void DxfWriter::Abandon() noexcept {
    file_.Discard();
    fd_ = -1;
    used_ = 0;
    open_ = false;
}

void DxfWriter::FailClosed() const {
    throw DxfWriteError("Error writing DXF file " + path_ + ": the file is not open");
}

void DxfWriter::Fail(int err) const {
    throw DxfWriteError("Error writing DXF file " + path_ + ": " + SystemReason(err));
}

}  // namespace zondar
