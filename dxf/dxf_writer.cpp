#include "dxf/dxf_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace zondar {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

std::string SystemReason(int err) { return std::strerror(err); }

}  // namespace

DxfWriter::~DxfWriter() { Abandon(); }

void DxfWriter::Create(const std::string& path) {
    Abandon();
    path_ = path;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw FileAccessError("Cannot create DXF file " + path + ": " + SystemReason(errno));
    }
    fd_ = fd;
    ownsFd_ = true;
    inMemory_ = false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
    capacity_ = kBufferSize;
    used_ = 0;
    open_ = true;
}

void DxfWriter::Attach(int fd, const std::string& name) {
    Abandon();
    path_ = name;
    fd_ = fd;
    ownsFd_ = false;
    inMemory_ = false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
    capacity_ = kBufferSize;
    used_ = 0;
    open_ = true;
}

void DxfWriter::OpenInMemory() {
    Abandon();
    path_ = "(memory)";
    inMemory_ = true;
    memory_.clear();
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
    capacity_ = kBufferSize;
    used_ = 0;
    open_ = true;
}

void DxfWriter::Spill(std::string_view text) {
    Flush();
    if (text.size() + 2 > capacity_) {
        // A line longer than the buffer goes out on its own.
        std::string whole(text);
        whole += "\r\n";
        const char* data = whole.data();
        std::size_t left = whole.size();
        if (inMemory_) {
            memory_.append(whole);
            return;
        }
        while (left > 0) {
            ssize_t n = ::write(fd_, data, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(errno);
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        return;
    }
    Line(text);
}

void DxfWriter::Flush() {
    if (used_ == 0) return;
    if (inMemory_) {
        memory_.append(buffer_.get(), used_);
        used_ = 0;
        return;
    }
    const char* data = buffer_.get();
    std::size_t left = used_;
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    used_ = 0;
}

void DxfWriter::Close() {
    if (!open_) return;
    try {
        Flush();
    } catch (...) {
        Abandon();
        throw;
    }
    open_ = false;
    if (ownsFd_ && fd_ >= 0) {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail(errno);
    }
    fd_ = -1;
}

void DxfWriter::Abandon() noexcept {
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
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
