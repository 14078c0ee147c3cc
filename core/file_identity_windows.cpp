// Windows: the identity of a file and the key of a path, through the system's wide-character
// calls. The POSIX identity is in file_identity.cpp.
#ifdef _WIN32

#include "core/file_identity.h"
#include "platform/windows_system.h"

namespace zondar {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    const windows::Handle file(windows::OpenForAttributes(windows::WidePath(path)));
    if (!file.valid()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return std::nullopt;  // a device
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<long long> ModifiedTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(windows::WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    return static_cast<long long>(
        (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime);
}

std::string PathKey(const std::string& path) {
    const std::wstring wide = windows::WidePath(path);
    std::wstring key;
    {
        const windows::Handle file(windows::OpenForAttributes(wide));
        if (file.valid()) key = windows::FinalPath(file.get());
    }
    if (key.empty()) key = windows::FullPath(wide);
    if (key.empty()) return path;
    // File names that differ only in letter case name one file.
    std::wstring upper(key.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, key.data(),
                      static_cast<int>(key.size()), upper.data(), static_cast<int>(upper.size()),
                      nullptr, nullptr, 0) == static_cast<int>(key.size())) {
        key = upper;
    }
    return windows::Utf8(key);
}

}  // namespace zondar

#endif  // _WIN32
