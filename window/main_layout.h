#pragma once

namespace zondar::window::layout {

// The main window's classic client area, its least size; its panels at top and foot.
inline constexpr int kClientWidth = 586;
inline constexpr int kClientHeight = 404;
inline constexpr int kTopPanelHeight = 46;
inline constexpr int kBottomPanelHeight = 52;
// Every note of the top panel stands at the place of the prompt.
inline constexpr int kNoteLeft = 20;
inline constexpr int kNoteTop = 15;

// How a control follows the window as it grows beyond its least size: the lists and the boxes
// of paths take the room, the buttons at the right and the foot keep to their edges.
enum Follow { kStays = 0, kRight = 1, kDown = 2, kWider = 4, kTaller = 8, kCentred = 16 };

// The controls of the main window that follow a resize.
enum class Control {
    Splash,
    Links,  // Preview and Open the output folder, at the right end of the note's line
    Translating,
    FilesGroup,
    FilesList,
    SelectButton,
    OutputGroup,
    OutputBox,
    ChangeButton,
    BelowOutput,  // the layer naming, the counters, the progress and the version
    HelpButton,
    AboutButton,
    TranslateButton,
    CloseButton,
};
// How it follows, in the window's own coordinates.
int FollowOf(Control control);
// How a control follows within a parent that itself follows `parent`: the parent's moves
// carry it already.
int FollowWithin(int follow, int parent);

struct Place {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const Place&) const = default;
};
// Where a control at `place` in the least size stands once the client area is `dx` wider
// and `dy` taller.
Place Followed(const Place& place, int follow, int dx, int dy);

}  // namespace zondar::window::layout
