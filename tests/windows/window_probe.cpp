// Reads and nudges the running zondar.exe from outside, for tests/windows/window.sh:
//   window_probe texts       every visible control of the main window: its id and its text,
//                            and the items of its list boxes and list views (a list view's
//                            with "ticked" or "unticked" after them)
//   window_probe place ID    the place of the control ID on the screen: left top right bottom
//   window_probe dpi N       sends the main window the message of a move to a screen of N dots
//                            per inch, as Windows does
//   window_probe preview ... the same of the preview window
// Exit status 1 when the window is not found.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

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

// A list view's texts live in the window's process: they are asked for through memory lent
// there.
void PrintListView(HWND control, int id) {
    DWORD process = 0;
    GetWindowThreadProcessId(control, &process);
    const HANDLE owner =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (owner == nullptr) return;
    constexpr int kRoom = 512;
    void* remote = VirtualAllocEx(owner, nullptr, sizeof(LVITEMW) + kRoom * sizeof(wchar_t),
                                  MEM_COMMIT, PAGE_READWRITE);
    if (remote != nullptr) {
        auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
        const LRESULT count = SendMessageW(control, LVM_GETITEMCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            LVITEMW item{};
            item.iSubItem = 0;
            item.pszText = remoteText;
            item.cchTextMax = kRoom;
            wchar_t text[kRoom] = {};
            if (WriteProcessMemory(owner, remote, &item, sizeof item, nullptr) &&
                SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(remote)) >= 0) {
                ReadProcessMemory(owner, remoteText, text, sizeof text - sizeof(wchar_t), nullptr);
            }
            const LRESULT state = SendMessageW(control, LVM_GETITEMSTATE, static_cast<WPARAM>(i),
                                               LVIS_STATEIMAGEMASK);
            // The second state image is the ticked box.
            const bool ticked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
            std::printf("%d\titem\t%s\t%s\n", id, Utf8(text).c_str(),
                        ticked ? "ticked" : "unticked");
        }
        VirtualFreeEx(owner, remote, 0, MEM_RELEASE);
    }
    CloseHandle(owner);
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    if (!IsWindowVisible(control)) return TRUE;
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    const int id = GetDlgCtrlID(control);
    std::printf("%d\t%s\t%s\n", id, Utf8(className).c_str(), Utf8(TextOf(control)).c_str());
    if (_wcsicmp(className, WC_LISTVIEWW) == 0) PrintListView(control, id);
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
    const bool preview = argc > 1 && std::wstring(argv[1]) == L"preview";
    if (preview) {
        --argc;
        ++argv;
    }
    const HWND window = FindWindowW(preview ? L"ZondarPreview" : L"ZondarMain", nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "window_probe: no ZONDAR window\n");
        return 1;
    }
    const std::wstring command = argc > 1 ? argv[1] : L"texts";
    if (command == L"place" && argc > 2) {
        const HWND control = GetDlgItem(window, _wtoi(argv[2]));
        RECT place;
        if (control == nullptr || !GetWindowRect(control, &place)) return 1;
        std::printf("%ld %ld %ld %ld\n", place.left, place.top, place.right, place.bottom);
        return 0;
    }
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
