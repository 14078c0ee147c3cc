#pragma once

#include "platform/windows_system.h"

namespace zondar::win {

// A top-level window of the program: its messages go to HandleMessage of the object that
// made it.
class WindowBase {
public:
    virtual ~WindowBase() = default;
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND Handle() const { return window_; }

protected:
    // Registers the class once and makes the window, hidden.
    void Create(const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
                HWND owner, int background, HICON icon, HICON smallIcon);
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace zondar::win
