// Start-up of the Windows program: prepares the common controls and creates the main window,
// the About box and the output-folder dialog, in that order, then handles the window's
// messages until the main window closes.

#include "win/About.h"
#include "win/batchfolder.h"
#include "win/main.h"

namespace {

// The help travels with the program: share\zondar\zondar-help.html beside its bin folder, as
// the program is installed.
std::wstring InstalledHelpFile() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (n < program.size()) {
            program.resize(n);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::wstring folder = program.substr(0, program.find_last_of(L"\\/"));
    const std::wstring help =
        zondar::windows::FullPath(folder + L"\\..\\share\\zondar\\zondar-help.html");
    return help.empty() ? folder + L"\\..\\share\\zondar\\zondar-help.html" : help;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace zondar::win;
    const bool com = StartControls();

    int exitCode = 0;
    {
        TFormMain FormMain;
        FormMain.SetHelpFile(InstalledHelpFile());
        TFormAbout FormAbout(FormMain.Handle());
        TFormBatchFolder FormBatchFolder(FormMain.Handle());
        FormMain.SetDialogs(&FormAbout, &FormBatchFolder);
        FormMain.Show();

        MSG message;
        BOOL got;
        while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
            // Without the dialog handling, Tab and the Alt keys of the window do nothing.
            if (!FormMain.TakeDialogMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        exitCode = got == 0 ? static_cast<int>(message.wParam) : 1;
    }
    if (com) EndControls();
    return exitCode;
}
