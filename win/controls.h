#pragma once

#include <string>
#include <string_view>

#include "platform/windows_system.h"

namespace zondar::win {

// Prepares the common controls and the shell's dialogs for this thread; EndControls undoes
// the second when StartControls returned true.
bool StartControls();
void EndControls();

// Pixels of the layout, laid out at 96 dots per inch, at the dots per inch of a screen.
struct Scale {
    int dpi = 96;
    int operator()(int pixels) const { return MulDiv(pixels, dpi, 96); }
};

// The dots per inch of the screen that a window is on: the window's own where the system
// tells it (Windows 10 1607 and later, Wine), the system's otherwise.
int WindowDpi(HWND window);
// The size of a window's frame around a client area at the given dots per inch.
RECT FrameAround(RECT client, DWORD style, DWORD exStyle, int dpi);

// The fonts of the windows at one DPI: Tahoma, which every Windows has, at a character height
// given in pixels at 96 dots per inch.
HFONT MakeFont(const wchar_t* face, int characterHeight, bool bold, const Scale& scale);

// A child control at a place given at 96 dots per inch.
HWND AddControl(HWND parent, int id, const wchar_t* windowClass, std::wstring_view text,
                DWORD style, DWORD exStyle = 0);
void Place(HWND control, const Scale& scale, int left, int top, int width, int height);
// The work area (the screen less the taskbar) of the screen `window` is on.
RECT WorkAreaOf(HWND window);
// Moves `window` to the middle of the work area of the screen `on` is on, `width` by `height`.
void CentreOnScreenOf(HWND window, HWND on, int width, int height);
// Places a dialog at its size centred on the window it belongs to, within that window's screen.
void CentreOnWindow(HWND window, HWND owner);

// Makes a wrapping label placed by Place taller, down to `bottom` at most, when its text in
// `font` needs more lines than its box holds: Tahoma's lines are taller than the 13 pixels a
// line the layout allows, which shows at some scales.
void GrowToFitText(HWND label, HFONT font, int bottom);

// Texts between the window and the core, which passes UTF-8 around.
inline std::wstring Wide(std::string_view utf8) {
    return utf8.empty() ? std::wstring() : windows::WidePath(utf8);
}
inline std::string Utf8(std::wstring_view wide) { return windows::Utf8(wide); }
std::wstring TextOf(HWND control);

// The width of a text in a font, in pixels.
int TextWidth(HWND window, HFONT font, std::wstring_view text);

// Sets a font on a window and every child of it.
void SetFontOfChildren(HWND window, HFONT font);

// The error box and the question of the program; both belong to `owner`.
void ShowErrorBox(HWND owner, std::wstring_view message);
void ShowWarningBox(HWND owner, std::wstring_view message);
bool AskQuestion(HWND owner, std::wstring_view question);

// Shows `dialog` as a modal window of `owner`, handling messages until `done` turns true; the
// owner takes no input meanwhile. A request to quit met on the way is passed on.
void RunModal(HWND dialog, HWND owner, const bool& done);

}  // namespace zondar::win
