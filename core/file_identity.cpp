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

}  // namespace zondar

#endif  // _WIN32
