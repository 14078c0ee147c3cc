/*
 * Composes the English title, status and note strings of the preview window from tiles, readings,
 * job results and coordinates. Lists are joined with "; " or spaces, and the notes for a saved
 * site end in exactly one full stop, whatever their last message.
 */
#include "window/preview_texts.h"

#include <charconv>

#include "dxf/number_format.h"
#include "window/preview_reading.h"
#include "window/preview_tiles.h"
#include "window/texts.h"

namespace zondar::window {

namespace {

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string joined;
    for (const std::string& part : parts) {
        // The separator is added only once something has been joined, so an empty first part gets
        // none.
        if (!joined.empty()) joined += between;
        joined += part;
    }
    return joined;
}

// Each failure of a site's job: a tile with its message, or the job's own message.
std::string FailuresNamed(const std::vector<FileMessage>& failures) {
    std::vector<std::string> named;
    for (const FileMessage& failure : failures) {
        // An empty file name marks a failure of the job itself, which is shown without a prefix.
        named.push_back(failure.NtfFileName.empty() ? failure.Message
                                                    : failure.NtfFileName + ": " + failure.Message);
    }
    return Joined(named, "; ");
}

// A sentence that ends in one full stop, whether or not its last message brought one.
std::string WithEndingFullStop(std::string note) {
    // An empty note also gets the stop and becomes ".".
    if (note.empty() || note.back() != '.') note += '.';
    return note;
}

}  // namespace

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
        // Fixed format with precision 2 gives, for example, "E 531234.50  N 181000.00".
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
        return std::string(text, end.ptr);
    };
    return "E " + fixed(grid.x) + "  N " + fixed(grid.y);
}

std::string PictureNotWritten(std::string_view path) {
    return "The picture " + std::string(path) + " cannot be written.";
}

std::string BoxNote(const SiteBox& box) {
    // The width is east minus west and the height north minus south, both in metres to two
    // decimals.
    return "Box " + box.Text() + " (" + FormatFixed(box.East - box.West, 2) + " by " +
           FormatFixed(box.North - box.South, 2) + " m)";
}

std::string SavingBoxNote(std::string_view path) {
    return "Saving the box as " + std::string(path) + "...";
}

std::string SiteSaveNote(const JobResult& result, const SiteBox& box, std::string_view output) {
    // A stop is reported first, whatever was translated before it.
    if (result.Stopped) return "The box was not saved: stopped.";
    if (result.FilesTranslated == 0) {
        // The job's own message names the box already: it is not named twice.
        const bool named = !result.Failures.empty() && result.Failures.back().NtfFileName.empty();
        return WithEndingFullStop((named ? std::string("The box was not saved: ")
                                         : "The box " + box.Text() + " was not saved: ") +
                                  (result.Failures.empty() ? std::string("nothing could be read")
                                                           : FailuresNamed(result.Failures)));
    }
    // Only exactly one tile takes the singular: 2 gives "2 tiles".
    const std::string tiles = result.FilesTranslated == 1
                                  ? std::string("1 tile")
                                  : std::to_string(result.FilesTranslated) + " tiles";
    std::string note =
        "The box " + box.Text() + " was saved as " + std::string(output) + ", from " + tiles;
    // When some tiles were saved, the failures are listed as left out rather than as a failure of
    // the save.
    if (!result.Failures.empty()) note += "; left out: " + FailuresNamed(result.Failures);
    return WithEndingFullStop(note);
}

std::string PreviewFailureNote(std::string_view what) {
    // An empty reason falls back to the generic failure text.
    return text::WithFullStop(what.empty() ? kPreviewUnexpectedFailure : what);
}

}  // namespace zondar::window
