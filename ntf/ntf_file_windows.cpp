// Windows: a tile's file as a source of pieces, opened through the system's wide-character
// calls so that names outside the ANSI code page open too. The POSIX reading is in
// ntf_file.cpp.
#ifdef _WIN32

#include <algorithm>
#include <cstring>
#include <utility>

#include "ntf/ntf_errors.h"
#include "ntf/ntf_file.h"
#include "platform/windows_system.h"

namespace zondar {

namespace {

[[noreturn]] void CannotRead(const std::string& path, const std::string& reason) {
    throw NtfReadError("Cannot read NTF file " + path + ": " + reason);
}

// The file opened for reading from its start; raises NtfReadError when it cannot be.
HANDLE OpenToRead(const std::string& path) {
    const std::wstring widePath = windows::WidePath(path);
    const HANDLE file =
        widePath.empty() ? INVALID_HANDLE_VALUE
                         : CreateFileW(widePath.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = widePath.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
        // A folder cannot be opened as a file; the system calls that "access denied".
        const DWORD attributes =
            widePath.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(widePath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            CannotRead(path, std::strerror(EISDIR));
        }
        CannotRead(path, windows::SystemReason(error));
    }
    return file;
}

}  // namespace

FileSource::FileSource(const std::string& path, ReadingCheck check)
    : path_(path), check_(std::move(check)) {
    if (check_) check_();
    handle_ = OpenToRead(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle_, &info)) {
        identity_ = {
            info.dwVolumeSerialNumber,
            (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
    onDisk_ = GetFileType(handle_) == FILE_TYPE_DISK;
}

FileSource::~FileSource() { CloseHandle(handle_); }

std::size_t FileSource::Read(char* buffer, std::size_t size) {
    if (ended_ || size == 0) return 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    DWORD n = 0;
    if (!ReadFile(handle_, buffer, wanted, &n, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE) return 0;  // the writing end of a pipe has closed
        CannotRead(path_, windows::SystemReason(error));
    }
    // A file on a disk that gives less than asked has no more.
    ended_ = onDisk_ && n < wanted;
    return n;
}

bool FileSource::Rewind() {
    if (!onDisk_) return false;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN)) {
        CannotRead(path_, windows::SystemReason(GetLastError()));
    }
    ended_ = false;
    return true;
}

}  // namespace zondar

#endif  // _WIN32
