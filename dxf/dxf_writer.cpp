#include "dxf/dxf_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dxf/dxf_errors.h"

namespace zondar {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

std::string SystemReason(int err) { return std::strerror(err); }

}  // namespace

DxfWriter::~DxfWriter() { Abandon(); }

void DxfWriter::Create(const std::string& path) {
    Abandon();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw DxfCreateError("Cannot create DXF file " + path + ": " + SystemReason(errno));
    }
    Begin(path, fd, true, false);
}

void DxfWriter::Attach(int fd, const std::string& name) {
    Abandon();
    Begin(name, fd, false, false);
}

void DxfWriter::OpenInMemory() {
    Abandon();
    memory_.clear();
    Begin("(memory)", -1, false, true);
}

void DxfWriter::Begin(const std::string& name, int fd, bool ownsFd, bool inMemory) {
    path_ = name;
    fd_ = fd;
    ownsFd_ = ownsFd;
    inMemory_ = inMemory;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
    capacity_ = kBufferSize;
    used_ = 0;
    open_ = true;
}

void DxfWriter::Spill(std::string_view text) {
    SpillRaw(text);
    SpillRaw("\r\n");
}

void DxfWriter::SpillRaw(std::string_view bytes) {
    Flush();
    if (bytes.size() <= capacity_) {
        std::memcpy(buffer_.get(), bytes.data(), bytes.size());
        used_ = bytes.size();
    } else if (inMemory_) {
        memory_.append(bytes);  // longer than the buffer: it goes out on its own
    } else {
        WriteAll(bytes.data(), bytes.size());
    }
}

void DxfWriter::WriteAll(const char* data, std::size_t size) {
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
        memory_.append(buffer_.get(), used_);
    } else {
        WriteAll(buffer_.get(), used_);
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
