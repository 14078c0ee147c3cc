#include "window/preview_reading.h"

#include <charconv>

namespace zondar::window {

namespace {

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += between;
        joined += part;
    }
    return joined;
}

}  // namespace

PreviewReading ReadPreviewTiles(Translator& translator, const StopRequest& stop,
                                const PreviewTile& tile, bool standard,
                                PreviewReadingDisplay& display) {
    PreviewReading reading;
    auto scene = std::make_unique<PreviewScene>();
    int read = 0;
    for (const std::string& path : tile.ntfPaths) {
        display.ShowReading(path);
        display.TakeErrors();
        if (translator.TranslateInto(path, standard, *scene)) {
            ++read;
            continue;
        }
        if (stop.Requested()) {
            reading.stopped = true;
            return reading;
        }
        scene->Abandon();
        const std::string message = display.TakeErrors();
        reading.problems.push_back(tile.ntfPaths.size() > 1 ? path + ": " + message : message);
    }
    if (read > 0) reading.scene = std::move(scene);
    return reading;
}

std::string PreviewTitle(std::string_view dxfFileName) {
    return "ZONDAR preview - " + std::string(dxfFileName);
}

std::string ReadingNote(std::string_view ntfPath) {
    return "Reading " + std::string(ntfPath) + "...";
}

std::string ShownNote(const PreviewTile& tile, const PreviewReading& reading, bool changed) {
    std::string note = tile.dxfPath + ", from " + Joined(tile.ntfPaths, " ");
    if (!reading.problems.empty()) note += "; not shown: " + Joined(reading.problems, "; ");
    if (changed) note += "; a tile has changed since the drawing was written";
    return note;
}

std::string CannotShowNote(const PreviewReading& reading) {
    return "The drawing cannot be shown: " + Joined(reading.problems, "; ");
}

// Whatever the user's locale, as the drawing and ntf2dxf --box write numbers.
std::string CursorNote(PlanePoint grid) {
    const auto fixed = [](double value) {
        char text[64];
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
        return std::string(text, end.ptr);
    };
    return "E " + fixed(grid.x) + "  N " + fixed(grid.y);
}

std::string PictureNotWritten(std::string_view path) {
    return "The picture " + std::string(path) + " cannot be written.";
}

}  // namespace zondar::window
