/*
 * Holds the preview window's rules that need no window: the order of the layer list, which
 * controls are enabled, the first size, the proposed and finished picture names, and a status text
 * shortened to a pixel width by halving. Each result comes from the arguments alone, and widths
 * are asked of the given measure.
 */
#include "window/preview_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "window/preview_texts.h"

namespace zondar::window {

namespace {

// Whether `at` starts a character of UTF-8, rather than continuing one.
bool StartsCharacter(std::string_view text, std::size_t at) {
    // A byte of the form 10xxxxxx continues a character; the end of the text counts as a start, so
    // an empty tail is allowed.
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

std::vector<int> LayerListOrder(const std::vector<SceneLayer>& layers) {
    std::vector<int> order(layers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&layers](int a, int b) {
        return layers[static_cast<std::size_t>(a)].name < layers[static_cast<std::size_t>(b)].name;
    });
    return order;
}

PreviewControls ControlsOf(int drawings, bool busy, bool box) {
    // Example: three drawings, not busy and no box give the list shown and enabled, fit and
    // picture enabled, box saving off and no progress.
    return {drawings > 1, !busy, !busy, !busy, !busy && box, busy};
}

std::string_view SaveBoxTip(bool box) { return box ? kSaveBoxTip : kBoxHint; }

ViewSize FirstPreviewSize(ViewSize available) {
    constexpr double kWidth = 900;
    constexpr double kHeight = 640;
    // Example: a room of 1200 by 700 gives 900 by 630.
    return {std::min(kWidth, std::floor(available.width * 9 / 10)),
            std::min(kHeight, std::floor(available.height * 9 / 10))};
}

std::string PictureProposal(std::string_view shownDrawing, std::string_view lastFolder,
                            PathStyle style) {
    const std::string folder =
        lastFolder.empty() ? FolderPart(shownDrawing, style) : std::string(lastFolder);
    const std::string_view ends = ResolvedStyle(style) == PathStyle::Windows ? "\\/:" : "/";
    const std::size_t slash = shownDrawing.find_last_of(ends);
    std::string_view name =
        slash == std::string_view::npos ? shownDrawing : shownDrawing.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    const std::string separator = Separator(style);
    // No separator follows an empty folder, a folder already ending in one, or a Windows drive
    // such as "C:".
    const bool joined = folder.empty() || folder.ends_with(separator) ||
                        (ResolvedStyle(style) == PathStyle::Windows && folder.ends_with(':'));
    return folder + (joined ? "" : separator) + std::string(name) + ".png";
}

std::string WithPngExtension(std::string_view path) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const std::string_view png = ".png";
    const bool ends =
        path.size() >= png.size() && std::equal(png.begin(), png.end(), path.end() - png.size(),
                                                [&](char a, char b) { return a == lower(b); });
    return std::string(path) + (ends ? "" : ".png");
}

// The longest start and end that fit beside the ellipsis, found by halving the count of bytes
// kept; the start keeps the odd one.
std::string ShortenedInMiddle(std::string_view text, int width, TextWidth& measure) {
    if (measure.Width(text) <= width) return std::string(text);
    const auto shortened = [text](std::size_t kept) {
        std::size_t head = (kept + 1) / 2;
        std::size_t tail = kept - head;
        while (!StartsCharacter(text, head)) --head;
        while (!StartsCharacter(text, text.size() - tail)) --tail;
        return std::string(text.substr(0, head)) + std::string(kEllipsis) +
               std::string(text.substr(text.size() - tail));
    };
    std::size_t low = 0;  // fits, or nothing shorter does
    std::size_t high = text.size();
    // shortened(high) never fits, because high starts at the full length, which did not fit.
    // Example: for 20 bytes the search tries 10, then 5 or 15, until low and high are adjacent.
    while (low + 1 < high) {
        const std::size_t middle = (low + high) / 2;
        if (measure.Width(shortened(middle)) <= width) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return shortened(low);
}

}  // namespace zondar::window
