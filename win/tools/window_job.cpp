// Runs one translation job through the native main window, as a user would by dropping the
// tiles on it and clicking Translate, for the benchmark: zondar_window_job OUTPUT_FOLDER FILE...
// Prints the seconds the click took; a box the job shows is printed to standard error and
// answered, and the status is then 1.
// The window's parts want windows.h, which the window's header brings, first.
// clang-format off
#include "win/main.h"
#include "win/main_parts.h"
// clang-format on

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int boxes = 0;

// Every box is a dialog of the system's class: its message is printed and it is answered yes,
// else closed, so that no run waits for a hand.
LRESULT CALLBACK AnswerBoxes(int code, WPARAM wParam, LPARAM lParam) {
    const auto box = reinterpret_cast<HWND>(wParam);
    wchar_t kind[16] = {};
    if (code == HCBT_ACTIVATE && GetClassNameW(box, kind, 16) > 0 &&
        std::wstring(kind) == L"#32770") {
        ++boxes;
        EnumChildWindows(
            box,
            [](HWND child, LPARAM) -> BOOL {
                wchar_t childKind[16] = {};
                wchar_t text[4096] = {};
                if (GetClassNameW(child, childKind, 16) > 0 &&
                    std::wstring(childKind) == L"Static" && GetWindowTextW(child, text, 4096) > 0) {
                    std::fwprintf(stderr, L"%ls\n", text);
                }
                return TRUE;
            },
            0);
        PostMessageW(box, WM_COMMAND, IDYES, 0);
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    using namespace zondar::win;
    if (argc < 3) {
        std::fprintf(stderr, "usage: zondar_window_job OUTPUT_FOLDER FILE...\n");
        return 2;
    }
    const std::wstring folder = zondar::windows::FullPath(argv[1]);
    std::vector<std::wstring> files;
    for (int i = 2; i < argc; ++i) files.push_back(zondar::windows::FullPath(argv[i]));

    const bool com = StartControls();
    const HHOOK hook = SetWindowsHookExW(WH_CBT, AnswerBoxes, nullptr, GetCurrentThreadId());
    int status = 1;
    {
        TFormMain window(1);
        window.Show();
        // The window takes input once its splash has gone.
        while (!IsWindowEnabled(window.Handle())) {
            window.HandleWaitingMessages();
            Sleep(1);
        }
        window.TakeDroppedFiles(files);
        // The output-folder dialog would write this text; one file names its drawing instead.
        std::wstring output = folder + L"\\<auto>";
        if (files.size() == 1) {
            const std::wstring& file = files.front();
            const std::size_t name = file.find_last_of(L"\\/") + 1;
            output = folder + L'\\' + file.substr(name, file.find_last_of(L'.') - name) + L".dxf";
        }
        SetWindowTextW(GetDlgItem(window.Handle(), main_window::kEditDXFFile), output.c_str());
        const HWND translate = GetDlgItem(window.Handle(), main_window::kButtonTranslate);
        const auto start = std::chrono::steady_clock::now();
        // The button's click, pressed and released, reports to the window before it returns.
        SendMessageW(translate, BM_CLICK, 0, 0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.3f\n", took.count());
        status = boxes == 0 ? 0 : 1;
        DestroyWindow(window.Handle());
        window.HandleWaitingMessages();
    }
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    if (com) EndControls();
    return status;
}
