#include "core/tile_selection.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/errors.h"
#include "core/file_identity.h"
#include "ntf/ntf_errors.h"
#include "ntf/ntf_file.h"
#include "ntf/record_reader.h"
#include "ntf/section_header.h"

namespace zondar {

namespace fs = std::filesystem;

namespace {

// Paths travel as UTF-8 text; the file system library takes them as such on every platform.
fs::path PathOf(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string TextOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool IsNtfName(const fs::path& name) {
    const std::string text = TextOf(name);
    if (text.size() < 4) return false;
    std::string extension = text.substr(text.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return extension == ".ntf";
}

// A header is a few hundred bytes from the start: the first read asks for no more, and a tile
// whose header comes later is read on a piece at a time, in the same memory however late.
constexpr std::size_t kFirstLook = 4096;

// A tile found in the archive: its path as reached from what the user gave, and in full.
struct FoundTile {
    std::string path;
    std::string fullPath;
};

struct Search {
    std::vector<FoundTile> found;
    std::vector<FileMessage> unread;

    void Folder(const fs::path& shown, const fs::path& full) {
        std::error_code error;
        fs::directory_iterator entries(shown, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::directory_entry& entry = *entries;
            const fs::path name = entry.path().filename();
            std::error_code ignored;
            // Links to folders could lead round in a circle; a link to a tile is a tile.
            if (!entry.is_symlink(ignored) && entry.is_directory(ignored)) {
                Folder(shown / name, full / name);
            } else if (IsNtfName(name) && entry.is_regular_file(ignored)) {
                found.push_back({TextOf(shown / name), TextOf(full / name)});
            }
        }
        if (error) {
            const std::string folder = TextOf(shown);
            unread.push_back({folder, "Cannot search folder " + folder + ": " + error.message()});
        }
    }
};

bool Meets(const TileSquare& square, const SiteBox& box) {
    const DrawingExtents& s = square.Extents;
    return s.ExtMin.x < box.East && s.ExtMax.x > box.West && s.ExtMin.y < box.North &&
           s.ExtMax.y > box.South;
}

// Reads tiles' headers one after the other, in one buffer.
class TileHeaderReader {
public:
    // Opens a tile; returns what names the file whatever path reached it.
    FileIdentity Start(const std::string& path) {
        path_ = &path;
        file_.reset();
        file_ = std::make_unique<FileSource>(path);
        return file_->Identity();
    }

    // The square of the tile started, from its section header.
    TileSquare Square() {
        RecordReader reader(buffer_);
        reader.ReadFrom(*file_, {}, kFirstLook);
        try {
            std::string_view record;
            if (!reader.FindSectionHeader(record)) {
                throw TileHeaderError(MissingSectionHeader(*path_).what());
            }
            return TileSquareOf(ReadSectionHeader(record));
        } catch (const NtfFormatError& error) {
            throw TileHeaderError(ReadingErrorMessage(error, reader.LineIndex() + 1));
        }
    }

private:
    const std::string* path_ = nullptr;
    std::unique_ptr<FileSource> file_;
    ReadingBuffer buffer_;
};

}  // namespace

TileSquare ReadTileSquare(const std::string& path) {
    TileHeaderReader reader;
    reader.Start(path);
    return reader.Square();
}

TileSelection SelectTiles(const std::vector<std::string>& archives, const SiteBox& box) {
    Search search;
    for (const std::string& archive : archives) {
        const fs::path path = PathOf(archive);
        std::error_code error;
        fs::path full = fs::absolute(path, error).lexically_normal();
        if (error) full = path;
        if (fs::is_directory(path, error)) {
            search.Folder(path, full);
        } else {
            // A tile named on its own is taken whatever its name; one that cannot be read is
            // named with the reason below.
            search.found.push_back({archive, TextOf(full)});
        }
    }
    std::stable_sort(
        search.found.begin(), search.found.end(),
        [](const FoundTile& a, const FoundTile& b) { return a.fullPath < b.fullPath; });

    TileSelection selection;
    selection.Unread = std::move(search.unread);
    TileHeaderReader reader;
    std::set<FileIdentity> seen;
    std::set<std::string> seenUnopened;
    for (const FoundTile& tile : search.found) {
        // A tile reached twice, through two folders given or a link, is taken once.
        try {
            if (!seen.insert(reader.Start(tile.path)).second) continue;
        } catch (const NtfReadError& e) {
            if (seenUnopened.insert(tile.fullPath).second) {
                selection.Unread.push_back({tile.path, e.what()});
            }
            continue;
        }
        try {
            if (Meets(reader.Square(), box)) selection.Tiles.push_back(tile.path);
        } catch (const NtfReadError& e) {
            selection.Unread.push_back({tile.path, e.what()});
        } catch (const TileHeaderError& e) {
            selection.Unread.push_back({tile.path, e.what()});
        }
    }
    return selection;
}

std::string NoTileMessage(const SiteBox& box) {
    return "no Land-Line tile meets the box " + box.Text();
}

}  // namespace zondar
