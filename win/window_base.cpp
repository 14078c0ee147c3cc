/*
 * Ties each program window to its C++ object. Create registers the class on first use and hands
 * `this` to CreateWindowExW; Procedure picks that pointer up on WM_NCCREATE, keeps it in the
 * window's user data and from then on sends every message to the object's virtual HandleMessage,
 * whose base form is the default handling.
 */
#include "win/window_base.h"

namespace zondar::win {

void WindowBase::Create(const wchar_t* className, const wchar_t* caption, DWORD style,
                        DWORD exStyle, HWND owner, int background, HICON icon, HICON smallIcon) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    // A class already registered under this name is reused as it stands, so a later Create's
    // background and icons are ignored.
    if (!GetClassInfoExW(instance, className, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour, so that a high-contrast theme reaches the window too.
        windowClass.hbrBackground = GetSysColorBrush(background);
        windowClass.lpszClassName = className;
        windowClass.hIcon = icon;
        windowClass.hIconSm = smallIcon;
        RegisterClassExW(&windowClass);
    }
    // `this` reaches Procedure as lpCreateParams; whether the window shows comes from `style`
    // alone.
    CreateWindowExW(exStyle, className, caption, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, owner, nullptr, instance, this);
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for the few messages that come before WM_NCCREATE, which take the default handling.
    auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set before CreateWindowExW returns, so HandleMessage can use window_ during WM_NCCREATE
        // and WM_CREATE.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

}  // namespace zondar::win
