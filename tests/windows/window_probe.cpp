// Reads and nudges the running zondar.exe from outside, for tests/windows/window.sh:
//   window_probe texts       every visible control of the main window: its id and its text,
//                            and the items of its list boxes
//   window_probe dpi N       sends the main window the message of a move to a screen of N dots
//                            per inch, as Windows does
// Exit status 1 when the window is not found.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                        nullptr, nullptr);
    return text;
}

std::wstring TextOf(HWND control) {
    wchar_t text[4096] = {};
    SendMessageTimeoutW(control, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
    return text;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    if (!IsWindowVisible(control)) return TRUE;
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    const int id = GetDlgCtrlID(control);
    std::printf("%d\t%s\t%s\n", id, Utf8(className).c_str(), Utf8(TextOf(control)).c_str());
    if (_wcsicmp(className, L"ListBox") == 0) {
        const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t item[4096] = {};
            if (SendMessageW(control, LB_GETTEXTLEN, i, 0) < 4096) {
                SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
            }
            std::printf("%d\titem\t%s\n", id, Utf8(item).c_str());
        }
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const HWND window = FindWindowW(L"ZondarMain", nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "window_probe: no ZONDAR window\n");
        return 1;
    }
    const std::wstring command = argc > 1 ? argv[1] : L"texts";
    if (command == L"dpi" && argc > 2) {
        const int dpi = _wtoi(argv[2]);
        // No suggested rectangle: it would not cross into the window's process.
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
        RECT client;
        GetClientRect(window, &client);
        std::printf("%ld %ld\n", client.right, client.bottom);
        return 0;
    }
    EnumChildWindows(window, PrintControl, 0);
    return 0;
}
