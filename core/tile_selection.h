#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/job_result.h"
#include "core/site_box.h"
#include "core/tile_extents.h"

namespace zondar {

// A tile whose square cannot be known: its header is damaged, missing or names an unknown
// scale. The message is the one its translation would give.
class TileHeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The square of a tile, from its section header alone: only the start of the file is read,
// as far as the header. Raises NtfReadError when the file cannot be read and TileHeaderError
// when its header cannot.
TileSquare ReadTileSquare(const std::string& path);

// The tiles of a site, and what could not be looked at.
struct TileSelection {
    // The tiles whose squares meet the box, in byte order of their full paths, each once
    // however often it was reached.
    std::vector<std::string> Tiles;
    // Tiles whose header could not be read and folders that could not be searched, with the
    // message for each; they are left out.
    std::vector<FileMessage> Unread;
};

// The tiles among `archives` whose squares and the box overlap with positive area (a square
// that only touches the box is left out). Each of `archives` is a tile, or a folder searched
// with its subfolders for *.ntf in any letter case; links to folders are not followed.
TileSelection SelectTiles(const std::vector<std::string>& archives, const SiteBox& box);

// What the user is told when no tile meets the box.
std::string NoTileMessage(const SiteBox& box);

}  // namespace zondar
