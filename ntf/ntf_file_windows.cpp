// Windows: reading a tile whole, through the system's wide-character calls so that names
// outside the ANSI code page open too. The POSIX reading is in ntf_file.cpp.
#ifdef _WIN32

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "ntf/ntf_errors.h"
#include "ntf/ntf_file.h"
#include "platform/windows_system.h"

namespace zondar {

namespace {

[[noreturn]] void CannotRead(const std::string& path, const std::string& reason) {
    throw NtfReadError("Cannot read NTF file " + path + ": " + reason);
}

}  // namespace

void ReadWholeFile(const std::string& path, FileBytes& bytes) {
    bytes = {};
    const std::wstring widePath = windows::WidePath(path);
    const windows::Handle file(
        widePath.empty() ? INVALID_HANDLE_VALUE
                         : CreateFileW(widePath.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        const DWORD error = widePath.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
        // A folder cannot be opened as a file; the system calls that "access denied".
        const DWORD attributes =
            widePath.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(widePath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            CannotRead(path, std::strerror(EISDIR));
        }
        CannotRead(path, windows::SystemReason(error));
    }
    // Files on a disk are read in one piece; pipes and devices grow the text as they deliver.
    std::size_t capacity = 65536;
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) == FILE_TYPE_DISK && GetFileSizeEx(file.get(), &size)) {
        capacity = static_cast<std::size_t>(size.QuadPart) + 1;
    }
    // The buffer is not cleared first, as the read overwrites what is kept of it.
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity - used, 1 << 30));
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer.get() + used, wanted, &n, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) break;  // the writing end of a pipe has closed
            CannotRead(path, windows::SystemReason(error));
        }
        if (n == 0) break;
        // A NUL byte ends the text: nothing behind it is needed, so an endless device stops.
        const void* nul = std::memchr(buffer.get() + used, '\0', n);
        if (nul != nullptr) {
            used = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.get());
            break;
        }
        used += n;
    }
    bytes.data = std::move(buffer);
    bytes.size = used;
}

}  // namespace zondar

#endif  // _WIN32
