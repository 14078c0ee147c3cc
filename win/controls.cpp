/*
 * Win32 helpers shared by the windows: start-up of the common controls and COM, DPI lookup, scaled
 * fonts and placement of child controls, centring, text measuring, message boxes and a modal
 * message loop. Layout values are given at 96 dpi and turned into pixels by Scale at each call.
 * The DPI functions are found in user32 at run time once and kept in function statics, with older
 * calls as fallback. RunModal is the loop the dialogs' ShowModal uses; it runs until the flag
 * their handlers set turns true.
 */
#include "win/controls.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <string>

#include "window/placement.h"

namespace zondar::win {

namespace {

template <typename Function>
Function SystemFunction(const wchar_t* module, const char* name) {
    // GetModuleHandleW only finds a module already loaded; a null result or missing export gives
    // nullptr.
    const HMODULE library = GetModuleHandleW(module);
    if (library == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

bool StartControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                       ICC_LINK_CLASS | ICC_LISTVIEW_CLASSES |
                                                       ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    // The shell's file dialogs and ShellExecute want a single-threaded apartment.
    return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

void EndControls() { CoUninitialize(); }

int WindowDpi(HWND window) {
    // Looked up at run time: Windows before 10 has neither function.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Static, so the lookup happens once per process.
    static const auto getDpiForWindow =
        SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    // Without a per-window value the system DPI of the screen is used, and 96 if even that fails.
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

RECT FrameAround(RECT client, DWORD style, DWORD exStyle, int dpi) {
    using AdjustFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi =
        SystemFunction<AdjustFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&client, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        // The fallback measures at the system DPI; FALSE means no menu bar.
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    }
    return client;
}

HFONT MakeFont(const wchar_t* face, int characterHeight, bool bold, const Scale& scale) {
    // A negative height asks for that character height without internal leading; 11 at 144 dpi
    // gives -17, since 16.5 rounds up.
    return CreateFontW(-scale(characterHeight), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

HWND AddControl(HWND parent, int id, const wchar_t* windowClass, std::wstring_view text,
                DWORD style, DWORD exStyle) {
    const std::wstring caption(text);
    // Every control is a child, sized 0 by 0 until Place; the id travels in the HMENU argument.
    return CreateWindowExW(exStyle, windowClass, caption.c_str(),
                           WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

void Place(HWND control, const Scale& scale, int left, int top, int width, int height) {
    SetWindowPos(control, nullptr, scale(left), scale(top), scale(width), scale(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // A window on no screen takes the primary screen's work area.
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

namespace {

window::ScreenRect ScreenRectOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void PlaceWindow(HWND window, const window::ScreenRect& place) {
    SetWindowPos(window, nullptr, place.Left, place.Top, place.Width, place.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CentreOnScreenOf(HWND window, HWND on, int width, int height) {
    const window::ScreenRect area = ScreenRectOf(WorkAreaOf(on));
    // The work area is both the rectangle to centre on and the bounds.
    PlaceWindow(window, window::CentredOn(area, width, height, area));
}

void CentreOnWindow(HWND window, HWND owner) {
    RECT frame;
    RECT ownerFrame;
    GetWindowRect(window, &frame);
    GetWindowRect(owner, &ownerFrame);
    // The dialog keeps its size; the owner's frame is what it centres on and the owner's work area
    // the bounds.
    PlaceWindow(window,
                window::CentredOn(ScreenRectOf(ownerFrame), frame.right - frame.left,
                                  frame.bottom - frame.top, ScreenRectOf(WorkAreaOf(owner))));
}

void GrowToFitText(HWND label, HFONT font, int bottom) {
    RECT box{};
    GetWindowRect(label, &box);
    // Screen coordinates are turned into the parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&box), 2);
    const int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    const HDC dc = GetDC(label);
    const HGDIOBJ old = SelectObject(dc, font);
    RECT needed{0, 0, box.right - box.left, 0};
    // DT_CALCRECT only measures, at the label's present width.
    DrawTextW(dc, text.c_str(), length, &needed, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    // The label never shrinks: with top 120, height 65 and bottom 193, text needing 78 pixels gets
    // 73.
    const int height = std::min(std::max<int>(needed.bottom, box.bottom - box.top),
                                std::max<int>(bottom - box.top, box.bottom - box.top));
    SetWindowPos(label, nullptr, 0, 0, box.right - box.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The copied count can be below the length reported, so the string is cut to it.
    const int n = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

int TextWidth(HWND window, HFONT font, std::wstring_view text) {
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

void SetFontOfChildren(HWND window, HFONT font) {
    // EnumChildWindows visits all descendants; the font rides in the LPARAM to a lambda without
    // captures.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM font) -> BOOL {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font));
}

void ShowErrorBox(HWND owner, std::wstring_view message) {
    const std::wstring text(message);
    MessageBoxW(owner, text.c_str(), L"ZONDAR", MB_OK | MB_ICONERROR);
}

void ShowWarningBox(HWND owner, std::wstring_view message) {
    const std::wstring text(message);
    MessageBoxW(owner, text.c_str(), L"ZONDAR", MB_OK | MB_ICONWARNING);
}

bool AskQuestion(HWND owner, std::wstring_view question) {
    const std::wstring text(question);
    // MB_DEFBUTTON2 makes No the default, so Enter answers no.
    return MessageBoxW(owner, text.c_str(), L"ZONDAR",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void RunModal(HWND dialog, HWND owner, const bool& done) {
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    MSG message;
    bool quit = false;
    WPARAM exitCode = 0;
    // done is read before each GetMessageW, so a handler that sets it ends the loop after that
    // message.
    while (!done) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // WM_QUIT ends the loop; its code is kept and posted again at the end so the outer loop
        // ends too. An error return (-1) just ends the loop.
        if (got == 0) {
            quit = true;
            exitCode = message.wParam;
            break;
        }
        if (got < 0) break;
        // IsDialogMessageW gives the dialog Tab, Enter and Escape handling.
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The owner takes input again before the dialog goes, so that it becomes the active
    // window rather than some other program's.
    EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    SetActiveWindow(owner);
    if (quit) PostQuitMessage(static_cast<int>(exitCode));
}

}  // namespace zondar::win
