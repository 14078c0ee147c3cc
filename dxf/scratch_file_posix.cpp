/*
 * Gives the DXF writer a scratch file with no name, made beside the output when it can be and in
 * the temporary folder otherwise, so it vanishes with its descriptor. Size reads the file
 * position, Truncate cuts back and moves that position, and CopyTo streams everything into a
 * DxfWriter. Creation failures raise DxfCreateError, later ones DxfWriteError naming the output.
 */
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "dxf/dxf_errors.h"
#include "dxf/dxf_writer.h"
#include "dxf/scratch_file.h"

namespace zondar {

namespace {

constexpr std::size_t kPiece = 256 * 1024;

}  // namespace

int OpenUnnamedFile(const std::string& folder) {
#ifdef O_TMPFILE
    // O_TMPFILE makes a file that never has a name in the folder, so even a killed process leaves
    // nothing behind.
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) return unnamed;
    // A file system without unnamed files says so in one of these; the others are final.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
#endif
    // Named for the moment between its creation and its removal only.
    std::string name = folder + "/.zondar-scratch-XXXXXX";
    // mkstemp replaces the six X's in place and opens the file exclusively; the unlink right after
    // leaves only the descriptor.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

void ScratchFile::Open(const std::string& beside) {
    Close();
    name_ = beside;
    // A device or a pipe has no folder of drawings to share.
    struct stat st;
    // A path whose stat fails, such as an output not yet written, counts as a regular file.
    const bool file = ::stat(beside.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    int fd = file ? OpenUnnamedFile(FolderOf(beside)) : -1;
    if (fd < 0) {
        std::error_code ignored;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(ignored);
        fd = OpenUnnamedFile(temporary.empty() ? std::string("/tmp") : temporary.string());
    }
    if (fd < 0) {
        throw DxfCreateError("Cannot create DXF file " + beside + ": " + std::strerror(errno));
    }
    fd_ = fd;
}

std::uint64_t ScratchFile::Size() const {
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0) Fail(errno);
    return static_cast<std::uint64_t>(position);
}

void ScratchFile::Truncate(std::uint64_t size) {
    const auto end = static_cast<off_t>(size);
    // Moving the position to the new end keeps Size, which reads the position, equal to the
    // length.
    if (::ftruncate(fd_, end) != 0 || ::lseek(fd_, end, SEEK_SET) < 0) Fail(errno);
}

void ScratchFile::CopyTo(DxfWriter& out, const std::function<void()>& between) {
    if (::lseek(fd_, 0, SEEK_SET) < 0) Fail(errno);
    const auto piece = std::make_unique<char[]>(kPiece);
    for (;;) {
        const ssize_t n = ::read(fd_, piece.get(), kPiece);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        // A read of 0 is the end, leaving the position at the end, where Size expects it.
        if (n == 0) return;
        out.Raw(std::string_view(piece.get(), static_cast<std::size_t>(n)));
        between();
    }
}

void ScratchFile::Close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void ScratchFile::Fail(int err) const {
    throw DxfWriteError("Error writing DXF file " + name_ + ": " + std::strerror(err));
}

}  // namespace zondar

#endif  // _WIN32
