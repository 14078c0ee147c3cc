#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zondar {

// What makes a file the same file whatever path names it: its device and its inode.
using FileIdentity = std::pair<unsigned long long, unsigned long long>;

// The identity of an existing file, through any spelling or link; none when it does not exist.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace zondar
