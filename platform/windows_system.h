#pragma once

// Windows only: between the UTF-8 paths that ZONDAR passes around and the system's wide ones,
// and the text of a system error. Header-only, so that reading (ntf/), writing (dxf/), the
// translation (core/) and the command line (cli/) share it without depending on each other;
// it includes nothing of ZONDAR. Only the *_windows.cpp files include it.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace zondar::windows {

// The system's form of a path. A path is taken as UTF-8, as the command line and the window
// give it; a text that is not UTF-8 is taken in the ANSI code page instead, as the narrow
// calls of the system would take it. A NUL byte ends the path, as it would for them.
inline std::wstring WidePath(std::string_view path) {
    path = path.substr(0, path.find('\0'));
    if (path.empty() || path.size() > INT_MAX) return {};
    const int size = static_cast<int>(path.size());
    for (const UINT codePage : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_ACP)}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int n = MultiByteToWideChar(codePage, flags, path.data(), size, nullptr, 0);
        if (n <= 0) continue;
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(codePage, flags, path.data(), size, wide.data(), n);
        return wide;
    }
    return {};
}

// The UTF-8 form of a wide text, such as an argument or a path the system gives.
inline std::string Utf8(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
    return text;
}

// The reason a system call failed, for a message: the C library's words for the errors that
// Linux reports too (so "No such file or directory" reads the same on both), the system's own
// description for the others.
inline std::string SystemReason(DWORD error) {
    int err = 0;
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            err = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
            err = EACCES;
            break;
        case ERROR_WRITE_PROTECT:
            err = EROFS;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            err = ENOSPC;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            err = EEXIST;
            break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            err = ENOMEM;
            break;
        case ERROR_DIRECTORY:
            err = EISDIR;
            break;
        default:
            break;
    }
    if (err != 0) return std::strerror(err);
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason;
    if (n > 0 && text != nullptr) reason = Utf8(std::wstring_view(text, n));
    if (text != nullptr) LocalFree(text);
    // The system's descriptions end with a full stop and a line end.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason.empty() ? "Windows error " + std::to_string(error) : reason;
}

// A handle of the system, closed with the object.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

// Opens an existing file or folder for reading its attributes only; invalid when it cannot,
// with the reason in GetLastError().
inline HANDLE OpenForAttributes(const std::wstring& path) {
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The full path of a path, as the system resolves it against the working folder; a device
// name such as NUL or CON, in any folder, comes back as \\.\NUL. Empty when it cannot.
inline std::wstring FullPath(const std::wstring& path) {
    if (path.empty()) return {};
    std::wstring full(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD n =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return {};
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);  // n counts the terminating NUL when the buffer was too small
    }
    return {};
}

// The path by which the system reaches an open file, links followed, without the \\?\ that
// the system puts in front; empty when it cannot say.
inline std::wstring FinalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD n =
            GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
            if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
            return path;
        }
        path.resize(n + 1);
    }
    return {};
}

// True for a path the system takes for a device: \\.\..., or a name such as NUL, CON, COM1.
inline bool IsDevicePath(const std::wstring& fullPath) {
    return fullPath.size() > 4 && fullPath.compare(0, 4, L"\\\\.\\") == 0;
}

}  // namespace zondar::windows

#endif  // _WIN32
