// Windows: reading a tile whole, through the system's wide-character calls so that names
// outside the ANSI code page open too. The POSIX reading is in ntf_file.cpp.
#ifdef _WIN32

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "ntf/ntf_errors.h"
#include "ntf/ntf_file.h"
#include "ntf/read_all.h"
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

void ReadWholeFile(const std::string& path, FileBytes& bytes, const ReadingCheck& check) {
    bytes = {};
    if (check) check();
    const windows::Handle file(OpenToRead(path));
    // Files on a disk are read in one piece; pipes and devices grow the text as they deliver.
    std::size_t capacity = 65536;
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) == FILE_TYPE_DISK && GetFileSizeEx(file.get(), &size)) {
        capacity = static_cast<std::size_t>(size.QuadPart) + 1;
    }
    ReadAll(
        path, capacity,
        [&](char* room, std::size_t size) -> std::size_t {
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
            DWORD n = 0;
            if (!ReadFile(file.get(), room, wanted, &n, nullptr)) {
                const DWORD error = GetLastError();
                if (error == ERROR_BROKEN_PIPE) return 0;  // the writing end of a pipe has closed
                CannotRead(path, windows::SystemReason(error));
            }
            return n;
        },
        check, bytes);
}

FileStart ReadFileStart(const std::string& path, std::span<char> buffer) {
    const windows::Handle file(OpenToRead(path));
    FileStart start;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.get(), &info)) {
        start.identity = {
            info.dwVolumeSerialNumber,
            (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
    while (start.size < buffer.size()) {
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(buffer.size() - start.size, 1 << 30));
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer.data() + start.size, wanted, &n, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) break;
            CannotRead(path, windows::SystemReason(error));
        }
        if (n == 0) break;
        start.size += n;
    }
    return start;
}

}  // namespace zondar

#endif  // _WIN32
