#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zondar {

// What makes a file the same file whatever path names it: its device and its inode (on
// Windows, the serial number of its volume and its file index).
using FileIdentity = std::pair<unsigned long long, unsigned long long>;

// The identity of an existing file, through any spelling or link; none when it does not exist.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// When an existing file was last written, in units that only compare with one another; none
// when it does not exist.
std::optional<long long> ModifiedTime(const std::string& path);

#ifdef _WIN32
// Windows: a text that is the same for every spelling of one path, existing or not: "/" or
// "\", relative or absolute, in any letter case, through links where the file exists.
std::string PathKey(const std::string& path);
#endif

}  // namespace zondar
