/*
 * On POSIX, reads a file's identity and last write time through stat, which follows any links; a
 * path that stat cannot read, such as a missing one, gives none.
 */
#include "core/file_identity.h"

// Windows: file_identity_windows.cpp.
#ifndef _WIN32
#include <sys/stat.h>

namespace zondar {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<long long> ModifiedTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

}  // namespace zondar

#endif  // _WIN32
