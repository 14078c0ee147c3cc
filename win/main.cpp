#include "win/main.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <tuple>

#include "core/output_naming.h"
#include "core/tile_files.h"
#include "win/About.h"
#include "win/app_info.h"
#include "win/batchfolder.h"
#include "win/file_dialogs.h"
#include "win/main_parts.h"
#include "win/preview_window.h"
#include "win/resource_ids.h"
#include "window/main_layout.h"
#include "window/output_box.h"
#include "window/path_shortening.h"
#include "window/texts.h"

namespace zondar::win {

namespace main_window {

// A tile as a drop takes it: a file, named as a tile is.
bool IsTile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           IsTileName(Utf8(path));
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder that a job with this output text writes into: the folder of a batch, or the
// folder part of a drawing's name, made absolute; empty for an empty text.
std::wstring OutputFolderOf(const std::wstring& outputText) {
    if (outputText.empty()) return {};
    const std::string text = Utf8(outputText);
    std::string folder = window::FolderOfOutputText(text, PathStyle::Windows);
    if (folder.empty()) folder = FolderPart(text, PathStyle::Windows);
    if (folder.empty()) folder = ".";
    std::wstring full = windows::FullPath(Wide(folder));
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return full;
}

// A batch failure's box with a second button beside OK; true when the user chose it. The
// task dialog comes with the common controls 6 of the manifest; without it, OK alone.
bool AskGoOn(HWND owner, const std::wstring& message, const std::wstring& goOn) {
    using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    const auto taskDialog = controls == nullptr
                                ? nullptr
                                : reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void*>(
                                      GetProcAddress(controls, "TaskDialogIndirect")));
    if (taskDialog == nullptr) {
        ShowErrorBox(owner, message);
        return false;
    }
    constexpr int kGoOn = 100;
    const TASKDIALOG_BUTTON buttons[] = {{kGoOn, goOn.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = kAppTitle.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = message.c_str();
    config.cButtons = 1;
    config.pButtons = buttons;
    // OK, which stops at the next failure again, stays the answer of Enter.
    config.nDefaultButton = IDOK;
    int chosen = IDOK;
    if (FAILED(taskDialog(&config, &chosen, nullptr, nullptr))) {
        ShowErrorBox(owner, message);
        return false;
    }
    return chosen == kGoOn;
}

}  // namespace main_window

using namespace main_window;
using namespace window::layout;

TFormMain::TFormMain(UINT splashMilliseconds)
    : translator_(*this, *this), flow_(*this, translator_, PathStyle::Windows) {
    Attach(flow_);
    Create(L"ZondarMain", L"ZONDAR ", kStyle, 0, nullptr, COLOR_BTNFACE,
           static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ZONDAR_ICON),
                                         IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                         GetSystemMetrics(SM_CYICON), 0)),
           static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ZONDAR_ICON),
                                         IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0)));
    BuildControls();
    LayOut(WindowDpi(window_));
    DragAcceptFiles(window_, TRUE);
    // The window waits behind the splash until the timer lets it go, once.
    Draw(flow_.State());
    SetTimer(window_, kTimer1, splashMilliseconds, nullptr);
}

TFormMain::~TFormMain() {
    formPreview_.reset();
    DeleteGraphics();
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

void TFormMain::SetDialogs(TFormAbout* about, TFormBatchFolder* batchFolder) {
    formAbout_ = about;
    formBatchFolder_ = batchFolder;
}

// --- Messages

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
            if (notice->code == TTN_GETDISPINFOW &&
                notice->idFrom == reinterpret_cast<UINT_PTR>(ListBoxLL_Files)) {
                ListTip(lParam);
                return 0;
            }
            if (notice->idFrom == kLabelOutputFolder &&
                (notice->code == NM_CLICK || notice->code == NM_RETURN)) {
                RunHandler([this] { OpenOutputFolder(); });
            }
            if (notice->idFrom == kLabelPreview &&
                (notice->code == NM_CLICK || notice->code == NM_RETURN)) {
                RunHandler([this] { OpenPreview(); });
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == kTimer1) RunHandler([this] { Timer1Timer(); });
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HANDLE>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(
                StaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
        case WM_DRAWITEM:
            if (wParam == kPanelSplash) {
                DrawSplash(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            if (wParam == kListBoxLL_Files) {
                DrawFile(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SIZE:
            Arrange();
            return 0;
        case WM_GETMINMAXINFO: {
            // The classic layout is the least size; beyond it the paths take the room. The frame
            // is measured as drawn, around the client area it holds now.
            RECT frame;
            RECT client;
            GetWindowRect(window_, &frame);
            GetClientRect(window_, &client);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {
                frame.right - frame.left - client.right + scale_(kClientWidth),
                frame.bottom - frame.top - client.bottom + scale_(kClientHeight)};
            return 0;
        }
        case WM_MEASUREITEM:
            if (wParam == kListBoxLL_Files) {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                    static_cast<UINT>(scale_(13));
                return TRUE;
            }
            break;
        case WM_DPICHANGED: {
            // The system proposes the window's place and size at the new DPI; a message sent
            // by hand may carry none, and then the window keeps its corner.
            LayOut(HIWORD(wParam));
            RECT frame;
            if (lParam != 0) {
                frame = *reinterpret_cast<const RECT*>(lParam);
            } else {
                GetWindowRect(window_, &frame);
                const RECT size = FrameAround({0, 0, scale_(kClientWidth), scale_(kClientHeight)},
                                              kStyle, 0, scale_.dpi);
                frame.right = frame.left + size.right - size.left;
                frame.bottom = frame.top + size.bottom - size.top;
            }
            SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left,
                         frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
            if (lParam == 0) FitClient();
            return 0;
        }
        case WM_ACTIVATE:
            // Keys reach the window's controls: the first one takes the focus when none has it.
            if (LOWORD(wParam) != WA_INACTIVE && IsWindowEnabled(window_)) {
                const HWND focus = GetFocus();
                if (focus == nullptr || focus == window_ || !IsChild(window_, focus)) {
                    SetFocus(IsWindowEnabled(ButtonSelectLLFile) ? ButtonSelectLLFile
                                                                 : ButtonTranslate);
                }
                return 0;
            }
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return WindowBase::HandleMessage(message, wParam, lParam);
}

void TFormMain::OnCommand(int id, int code) {
    // Enter and Escape come as IDOK and IDCANCEL, which no control of the window carries: no
    // button answers them by itself.
    if (code != BN_CLICKED) return;
    switch (id) {
        case kButtonSelectLLFile:
            RunHandler([this] { ButtonSelectLLFileClick(); });
            break;
        case kButtonChangeDXFFile:
            RunHandler([this] { ButtonChangeDXFFileClick(); });
            break;
        case kButtonTranslate:
            RunHandler([this] { ButtonTranslateClick(); });
            break;
        case kButtonHelp:
            RunHandler([this] { ButtonHelpClick(); });
            break;
        case kButtonAbout:
            RunHandler([this] { ButtonAboutClick(); });
            break;
        case kButtonExit:
            RunHandler([this] { ButtonExitClick(); });
            break;
        case kRadioButtonStandardNaming:
            ChooseRadio(RadioButtonStandardNaming);
            break;
        case kRadioButtonDescriptiveNaming:
            ChooseRadio(RadioButtonDescriptiveNaming);
            break;
        default:
            break;
    }
}

void TFormMain::ChooseRadio(HWND checked) {
    for (HWND radio : {RadioButtonStandardNaming, RadioButtonDescriptiveNaming}) {
        SendMessageW(radio, BM_SETCHECK, radio == checked ? BST_CHECKED : BST_UNCHECKED, 0);
        const LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        SetWindowLongPtrW(radio, GWL_STYLE,
                          radio == checked ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
}

std::vector<std::wstring> TFormMain::Files() const {
    std::vector<std::wstring> files;
    const LRESULT count = SendMessageW(ListBoxLL_Files, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(ListBoxLL_Files, LB_GETTEXTLEN, i, 0);
        std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(ListBoxLL_Files, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        files.push_back(item);
    }
    return files;
}

// --- Commands

void TFormMain::ButtonSelectLLFileClick() {
    ClearSelection();
    SelectFiles(OpenNtfFiles(window_));
}

void TFormMain::ClearSelection() {
    SendMessageW(ListBoxLL_Files, LB_RESETCONTENT, 0, 0);
    SetWindowTextW(EditDXFFile, L"");
    flow_.FilesChosen(0);
    UpdateWindow(window_);
}

void TFormMain::SelectFiles(const std::vector<std::wstring>& files) {
    for (const std::wstring& file : files) {
        SendMessageW(ListBoxLL_Files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
    }
    if (files.size() > 1) {
        SetWindowTextW(
            EditDXFFile,
            Wide(window::AutoOutputText(Utf8(files.front()), PathStyle::Windows)).c_str());
    } else if (files.size() == 1) {
        SetWindowTextW(EditDXFFile, Wide(window::SingleOutputText(Utf8(files.front()))).c_str());
    }
    flow_.FilesChosen(static_cast<int>(files.size()));
}

bool TFormMain::TakeDroppedFiles(const std::vector<std::wstring>& paths) {
    // Tiles dropped on the window are taken as if picked in the open dialog, whenever Select
    // File(s) could be clicked.
    // Nor while a dialog holds the window.
    if (!IsWindowEnabled(window_) || !flow_.State().TakesDrop()) return false;
    std::vector<std::wstring> tiles;
    for (const std::wstring& path : paths) {
        if (IsTile(path)) tiles.push_back(path);
    }
    if (tiles.empty()) return false;
    RunHandler([this, &tiles] {
        ClearSelection();
        SelectFiles(tiles);
    });
    return true;
}

void TFormMain::OnDropFiles(HANDLE dropped) {
    const auto drop = static_cast<HDROP>(dropped);
    std::vector<std::wstring> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(path);
    }
    DragFinish(drop);
    TakeDroppedFiles(paths);
}

void TFormMain::ButtonChangeDXFFileClick() {
    const LRESULT files = SendMessageW(ListBoxLL_Files, LB_GETCOUNT, 0, 0);
    const std::wstring shown = TextOf(EditDXFFile);
    if (files == 1) {
        // The dialog opens where the drawing goes now.
        const std::wstring name =
            SaveDxfFile(window_, shown.empty() ? lastSaveName_ : shown, false);
        if (name.empty()) return;
        lastSaveName_ = name;
        SetWindowTextW(EditDXFFile,
                       Wide(window::WithDxfExtension(Utf8(name), PathStyle::Windows)).c_str());
    } else if (files > 1 && formBatchFolder_ != nullptr) {
        const std::string text = Utf8(shown);
        const int count = static_cast<int>(files);
        formBatchFolder_->OpenAtOutput(
            window::MergesIntoOneDrawing(text, count, PathStyle::Windows)
                ? Wide(window::FolderOutputText(Utf8(OutputFolderOf(shown)), PathStyle::Windows))
                : shown);
        switch (formBatchFolder_->ShowModal()) {
            case TFormBatchFolder::Choice::Folder:
                SetWindowTextW(EditDXFFile, formBatchFolder_->ChosenText().c_str());
                break;
            case TFormBatchFolder::Choice::OneDrawing: {
                // One drawing of all the tiles, named in the save dialog as the drawing of one
                // tile is.
                const std::wstring name =
                    SaveDxfFile(window_,
                                Wide(window::MergedDrawingProposal(
                                    text, count, Utf8(Files().front()), PathStyle::Windows)),
                                true);
                if (name.empty()) return;
                lastSaveName_ = name;
                SetWindowTextW(
                    EditDXFFile,
                    Wide(window::WithDxfExtension(Utf8(name), PathStyle::Windows)).c_str());
                break;
            }
            case TFormBatchFolder::Choice::Cancelled:
                break;
        }
    }
}

void TFormMain::ButtonTranslateClick() {
    std::vector<std::string> paths;
    for (const std::wstring& file : Files()) paths.push_back(Utf8(file));
    flow_.Translate({paths, Utf8(TextOf(EditDXFFile)),
                     SendMessageW(RadioButtonStandardNaming, BM_GETCHECK, 0, 0) == BST_CHECKED});
}

void TFormMain::ButtonHelpClick() {
    // The help is HTML, shown by the browser the user chose.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window_, nullptr, helpFile_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return;
    const DWORD error = GetLastError();
    const std::string reason = windows::SystemReason(error != 0 ? error : ERROR_FILE_NOT_FOUND);
    // The page is there but no program shows web pages: the system's own words for that name
    // an executable and leave an insert unfilled.
    const bool noBrowser = result == SE_ERR_NOASSOC || result == SE_ERR_ASSOCINCOMPLETE ||
                           result == ERROR_BAD_FORMAT || error == ERROR_NO_ASSOCIATION ||
                           error == ERROR_BAD_EXE_FORMAT || reason.find('%') != std::string::npos;
    if (GetFileAttributesW(helpFile_.c_str()) != INVALID_FILE_ATTRIBUTES && noBrowser) {
        ShowErrorBox(window_, Wide(window::text::HelpWithoutBrowser(Utf8(helpFile_))));
    } else {
        ShowErrorBox(window_, Wide(window::text::HelpUnreadable(Utf8(helpFile_), reason)));
    }
}

void TFormMain::ButtonAboutClick() {
    if (formAbout_ != nullptr) formAbout_->ShowModal();
}

void TFormMain::ButtonExitClick() { SendMessageW(window_, WM_CLOSE, 0, 0); }

void TFormMain::Timer1Timer() {
    KillTimer(window_, kTimer1);
    if (!flow_.State().Splash) return;
    flow_.SplashEnded();
    if (GetActiveWindow() == window_) SetFocus(ButtonSelectLLFile);
    InvalidateRect(window_, nullptr, TRUE);
}

void TFormMain::OnClose() {
    if (flow_.CloseAsked()) DestroyWindow(window_);
}

void TFormMain::CloseWindow() { DestroyWindow(window_); }

void TFormMain::OpenPreview() {
    if (previewTiles_.empty()) return;
    if (!formPreview_) {
        formPreview_ =
            std::make_unique<TFormPreview>(window_, *this, [this] { HandleWaitingMessages(); });
    }
    formPreview_->ShowTiles(previewTiles_, previewStandard_);
}

void TFormMain::OpenOutputFolder() {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window_, L"explore", outputFolder_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return;
    // A folder that is still there failed for want of a program that shows it.
    ShowErrorBox(window_, Wide(IsFolder(outputFolder_)
                                   ? window::text::FolderWithoutFileManager(Utf8(outputFolder_))
                                   : window::text::FolderUnopenable(Utf8(outputFolder_))));
}

// --- What the window asks and offers

bool TFormMain::Ask(const std::string& question) { return AskQuestion(window_, Wide(question)); }

void TFormMain::ShowBox(Box kind, const std::string& message) {
    if (kind == Box::Warning) {
        ShowWarningBox(window_, Wide(message));
    } else {
        ShowErrorBox(window_, Wide(message));
    }
}

bool TFormMain::ShowBatchFailure(const std::string& message, std::string_view goOn) {
    return AskGoOn(window_, Wide(message), Wide(goOn));
}

void TFormMain::ShowFailure(const std::string& message) { ShowErrorBox(window_, Wide(message)); }

std::string TFormMain::ShownFolder(const std::string& outputText) {
    const std::wstring folder = OutputFolderOf(Wide(outputText));
    return !folder.empty() && IsFolder(folder) ? Utf8(folder) : std::string();
}

void TFormMain::OfferLinks(const std::string& folder,
                           const std::vector<window::PreviewTile>& drawings, bool standard) {
    outputFolder_ = Wide(folder);
    previewTiles_ = drawings;
    previewStandard_ = standard;
}

void TFormMain::HandleWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The loop of the program ends the program, once the job has returned to it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!TakeDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool TFormMain::TakeDialogMessage(MSG& message) {
    // A key pressed behind the splash ends it at once and then acts, so that a user who types
    // ahead (Alt+S, Tab) loses nothing; a click there still waits for the timer.
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
        flow_.State().Splash && (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
        RunHandler([this] { Timer1Timer(); });
    }
    // Without the dialog handling Alt+T, Tab and the other keys of the window do nothing.
    if (formPreview_ && formPreview_->TakeDialogMessage(message)) return true;
    // The tip of the list names the tile under the mouse: another tile, another tip.
    if (message.hwnd == ListBoxLL_Files && message.message == WM_MOUSEMOVE &&
        FileUnderMouse() != tipFile_) {
        SendMessageW(Tips, TTM_POP, 0, 0);
        tipFile_ = FileUnderMouse();
    }
    // The links' letters, which a link cannot underline: Alt+P and Alt+O.
    if (message.message == WM_SYSCHAR &&
        (message.hwnd == window_ || IsChild(window_, message.hwnd)) && IsWindowEnabled(window_)) {
        const auto letter = static_cast<char>(std::tolower(static_cast<int>(message.wParam)));
        if (letter == window::text::MnemonicOf(window::text::kPreviewLink) &&
            IsWindowVisible(LabelPreview)) {
            RunHandler([this] { OpenPreview(); });
            return true;
        }
        if (letter == window::text::MnemonicOf(window::text::kFolderLink) &&
            IsWindowVisible(LabelOutputFolder)) {
            RunHandler([this] { OpenOutputFolder(); });
            return true;
        }
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

TextExtent TFormMain::Measure(std::string_view text) { return FontTableMeasure().Measure(text); }

}  // namespace zondar::win
