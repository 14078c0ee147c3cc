#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zondar {

// A tile named twice in the inputs of one drawing, under the same path or another.
struct RepeatedTile {
    std::string First;
    std::string Again;
};

// The first input that is an earlier one again, compared by file identity (the same path text
// for files that do not exist); none when every input is a file of its own.
std::optional<RepeatedTile> FindRepeatedTile(const std::vector<std::string>& ntfPaths);

// What the user is told of it.
std::string RepeatedTileMessage(const RepeatedTile& repeated);

}  // namespace zondar
