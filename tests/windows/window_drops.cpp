// Tiles dropped from Explorer: a WM_DROPFILES made in this process, as Explorer's drop arrives,
// sent to the native main window; and a key typed behind the splash, posted as the system posts
// it. Run under Wine with a display by tests/windows/window.sh;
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

// As the program's own loop does: the window's keys go through its dialog handling first.
void PumpThrough(zondar::win::TFormMain& window) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!window.TakeDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

}  // namespace

int wmain() {
    using zondar::win::TFormMain;
    zondar::win::StartControls();
    {
        // Tab typed while the splash shows: with nothing in the window focused, the system
        // posts the key to the window itself.
        TFormMain waiting(60000);
        waiting.Show();
        PumpThrough(waiting);
        Check(IsWindowEnabled(waiting.Handle()) == FALSE, "the splash holds the window");
        PostMessageW(waiting.Handle(), WM_KEYDOWN, VK_TAB, 0);
        PumpThrough(waiting);
        Check(IsWindowEnabled(waiting.Handle()) != FALSE, "a key behind the splash ends it");
        const HWND focus = GetFocus();
        Check(focus != nullptr && IsChild(waiting.Handle(), focus),
              "and then acts: Tab puts the focus on a control of the window");
        DestroyWindow(waiting.Handle());
        Pump();
    }
    TFormMain window(1);
    window.Show();
    for (int i = 0; i < 200 && !IsWindowEnabled(window.Handle()); ++i) {
        Pump();
        Sleep(10);
    }
    Check(IsWindowEnabled(window.Handle()) != FALSE, "the splash lets the window go");

    // A drop takes files only: the tiles are made in a folder of their own, and a folder named
    // as a tile is passed over.
    std::wstring temp(MAX_PATH, L'\0');
    temp.resize(GetTempPathW(MAX_PATH, temp.data()));
    const std::wstring maps = temp + L"zondar_drops";
    const std::wstring one = maps + L"\\one";
    CreateDirectoryW(maps.c_str(), nullptr);
    CreateDirectoryW(one.c_str(), nullptr);
    CreateDirectoryW((maps + L"\\folder.ntf").c_str(), nullptr);
    const auto file = [](const std::wstring& path) {
        CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        return path;
    };
    const std::wstring first = file(maps + L"\\TQ3080SW.NTF");
    const std::wstring notes = file(maps + L"\\notes.txt");
    const std::wstring second = file(maps + L"\\tq3181ne.ntf");
    const std::wstring readme = file(maps + L"\\readme.txt");
    const std::wstring alone = file(one + L"\\tq38se.ntf");

    SendMessageW(window.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({first, notes, maps + L"\\folder.ntf", second})),
                 0);
    const std::vector<std::wstring> expected = {first, second};
    Check(window.Files() == expected,
          "two tiles dropped with another file and a folder: the tiles are listed, in the order "
          "dropped");
    Check(window.OutputText() == maps + L"\\<auto>",
          "the tiles' folder and <auto> in the output box, as after the open dialog");

    SendMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({readme})), 0);
    Check(window.Files() == expected, "a drop without a tile changes nothing");

    SendMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({alone})), 0);
    Check(window.Files() == std::vector<std::wstring>{alone} &&
              window.OutputText() == one + L"\\tq38se.dxf",
          "one tile dropped starts a new list and proposes its drawing beside it");

    EnableWindow(window.Handle(), FALSE);
    SendMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({second})), 0);
    Check(window.Files() == std::vector<std::wstring>{alone},
          "a window that takes no input takes no drop");
    EnableWindow(window.Handle(), TRUE);

    DestroyWindow(window.Handle());
    Pump();
    for (const std::wstring& path : {first, notes, second, readme, alone})
        DeleteFileW(path.c_str());
    for (const std::wstring& folder : {maps + L"\\folder.ntf", one, maps}) {
        RemoveDirectoryW(folder.c_str());
    }
    std::printf("window drops: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
