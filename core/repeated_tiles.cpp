/*
 * Finds the first input path that names a file seen before, by file identity or, when no identity
 * can be had, by its path text.
 */
#include "core/repeated_tiles.h"

#include <map>

#include "core/file_identity.h"

namespace zondar {

std::optional<RepeatedTile> FindRepeatedTile(const std::vector<std::string>& ntfPaths) {
    std::map<FileIdentity, const std::string*> files;
    std::map<std::string, const std::string*> missing;
    for (const std::string& path : ntfPaths) {
        const std::optional<FileIdentity> identity = IdentityOf(path);
        // On a clash emplace keeps the earlier entry, so first points to this path only when it is
        // new; the pointers stay valid as long as ntfPaths does.
        const std::string* first = identity ? files.emplace(*identity, &path).first->second
                                            : missing.emplace(path, &path).first->second;
        if (first != &path) return RepeatedTile{*first, path};
    }
    return std::nullopt;
}

std::string RepeatedTileMessage(const RepeatedTile& repeated) {
    return "Land-Line file " + repeated.Again + " is the same file as " + repeated.First +
           "; one drawing takes each tile once";
}

}  // namespace zondar
