/*
 * The Windows form of the same scratch file: a name from _wmktemp_s opened with _O_TEMPORARY, so
 * the system deletes it when the descriptor closes, however the process ends. It is tried beside
 * the output and then in the temporary folder. Size, Truncate and CopyTo work on the file position
 * as on POSIX.
 */
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "dxf/dxf_errors.h"
#include "dxf/dxf_writer.h"
#include "dxf/scratch_file.h"
#include "platform/windows_system.h"

namespace zondar {

namespace {

constexpr unsigned kPiece = 256 * 1024;

// A file in folder that the system deletes when it is closed, however the process ends; -1
// with errno set when none can be made.
int OpenTemporary(const std::wstring& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = folder + L"\\.zondar-scratch-XXXXXX";
        // The size passed counts the terminating null as well as the characters.
        if (_wmktemp_s(name.data(), name.size() + 1) != 0) return -1;
        int fd = -1;
        const errno_t err =
            _wsopen_s(&fd, name.c_str(),
                      _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY | _O_NOINHERIT,
                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (err == 0) return fd;
        if (err != EEXIST) {
            errno = err;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

std::wstring FolderOf(const std::string& path) {
    const std::filesystem::path folder =
        std::filesystem::path(windows::WidePath(path)).parent_path();
    return folder.empty() ? std::wstring(L".") : folder.wstring();
}

}  // namespace

void ScratchFile::Open(const std::string& beside) {
    Close();
    name_ = beside;
    // A device such as NUL has no folder of drawings to share.
    const std::wstring wide = windows::WidePath(beside);
    // A device path skips the output's folder and goes straight to the temporary folder.
    const bool device = windows::IsDevicePath(windows::FullPath(wide));
    int fd = device ? -1 : OpenTemporary(FolderOf(beside));
    if (fd < 0) {
        std::error_code ignored;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(ignored);
        // Unlike POSIX, there is no fixed fallback folder when the temporary one cannot be found,
        // and the creation then fails.
        if (!temporary.empty()) fd = OpenTemporary(temporary.wstring());
    }
    if (fd < 0) {
        throw DxfCreateError("Cannot create DXF file " + beside + ": " + std::strerror(errno));
    }
    fd_ = fd;
}

std::uint64_t ScratchFile::Size() const {
    const long long position = _lseeki64(fd_, 0, SEEK_CUR);
    if (position < 0) Fail(errno);
    return static_cast<std::uint64_t>(position);
}

void ScratchFile::Truncate(std::uint64_t size) {
    const auto end = static_cast<long long>(size);
    // As on POSIX, the position follows the new end so Size keeps giving the length.
    if (_chsize_s(fd_, end) != 0 || _lseeki64(fd_, end, SEEK_SET) < 0) Fail(errno);
}

void ScratchFile::CopyTo(DxfWriter& out, const std::function<void()>& between) {
    if (_lseeki64(fd_, 0, SEEK_SET) < 0) Fail(errno);
    const auto piece = std::make_unique<char[]>(kPiece);
    for (;;) {
        // At 256 KiB a piece fits _read's unsigned count, and its result fits the int returned.
        const int n = _read(fd_, piece.get(), kPiece);
        if (n < 0) Fail(errno);
        if (n == 0) return;
        out.Raw(std::string_view(piece.get(), static_cast<std::size_t>(n)));
        between();
    }
}

void ScratchFile::Close() noexcept {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

void ScratchFile::Fail(int err) const {
    throw DxfWriteError("Error writing DXF file " + name_ + ": " + std::strerror(err));
}

}  // namespace zondar

#endif  // _WIN32
