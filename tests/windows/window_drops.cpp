// Tiles dropped from Explorer: a WM_DROPFILES made in this process, as Explorer's drop arrives,
// sent to the native main window. Run under Wine with a display by tests/windows/window.sh;
// prints each case and ends with status 1 when one fails.
// The shell's headers want windows.h, which the window's header brings, first.
// clang-format off
#include "win/main.h"
#include <shlobj.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

// The drop of `paths` as Explorer hands it over: a DROPFILES block followed by the paths, each
// ended by a NUL, the list by another.
HANDLE MakeDrop(const std::vector<std::wstring>& paths) {
    std::size_t characters = 1;
    for (const std::wstring& path : paths) characters += path.size() + 1;
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const std::wstring& path : paths) {
        std::memcpy(names, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        names += path.size() + 1;
    }
    *names = L'\0';
    GlobalUnlock(memory);
    return memory;
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int wmain() {
    using zondar::win::TFormMain;
    zondar::win::StartControls();
    TFormMain window(1);
    window.Show();
    for (int i = 0; i < 200 && !IsWindowEnabled(window.Handle()); ++i) {
        Pump();
        Sleep(10);
    }
    Check(IsWindowEnabled(window.Handle()) != FALSE, "the splash lets the window go");

    SendMessageW(
        window.Handle(), WM_DROPFILES,
        reinterpret_cast<WPARAM>(MakeDrop(
            {L"C:\\maps\\TQ3080SW.NTF", L"C:\\maps\\notes.txt", L"C:\\maps\\tq3181ne.ntf"})),
        0);
    const std::vector<std::wstring> expected = {L"C:\\maps\\TQ3080SW.NTF",
                                                L"C:\\maps\\tq3181ne.ntf"};
    Check(window.Files() == expected,
          "two tiles dropped with another file: the tiles are listed, in the order dropped");
    Check(window.OutputText() == L"C:\\maps\\<auto>",
          "the tiles' folder and <auto> in the output box, as after the open dialog");

    SendMessageW(window.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({L"C:\\maps\\readme.txt"})), 0);
    Check(window.Files() == expected, "a drop without a tile changes nothing");

    SendMessageW(window.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({L"D:\\one\\tq38se.ntf"})), 0);
    Check(window.Files() == std::vector<std::wstring>{L"D:\\one\\tq38se.ntf"} &&
              window.OutputText() == L"D:\\one\\tq38se.dxf",
          "one tile dropped starts a new list and proposes its drawing beside it");

    EnableWindow(window.Handle(), FALSE);
    SendMessageW(window.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({L"C:\\maps\\tq3181ne.ntf"})), 0);
    Check(window.Files() == std::vector<std::wstring>{L"D:\\one\\tq38se.ntf"},
          "a window that takes no input takes no drop");
    EnableWindow(window.Handle(), TRUE);

    DestroyWindow(window.Handle());
    Pump();
    std::printf("window drops: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
