
#include <string>
#include <vector>

#include "win/main.h"
#include "win/main_parts.h"
#include "window/main_layout.h"
#include "window/path_shortening.h"
#include "window/texts.h"

namespace zondar::win {

using namespace main_window;
using namespace window::layout;

// --- Painting

void TFormMain::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    // The top panel takes the theme's content colours, white in a light theme.
    RECT top = client;
    top.bottom = scale_(kTopPanelHeight);
    FillRect(dc, &top, GetSysColorBrush(COLOR_WINDOW));
    RECT bottom = client;
    bottom.top = client.bottom - scale_(kBottomPanelHeight);
    DrawEdge(dc, &bottom, BDR_SUNKENINNER, BF_RECT);
    EndPaint(window_, &paint);
}

void TFormMain::DrawSplash(const DRAWITEMSTRUCT& item) {
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(item.hDC, &item.rcItem, red);
    DeleteObject(red);
    if (splashPicture_ != nullptr) {
        BITMAP picture{};
        GetObjectW(splashPicture_, sizeof picture, &picture);
        const HDC source = CreateCompatibleDC(item.hDC);
        const HGDIOBJ old = SelectObject(source, splashPicture_);
        SetStretchBltMode(item.hDC, HALFTONE);
        SetBrushOrgEx(item.hDC, 0, 0, nullptr);
        StretchBlt(item.hDC, scale_(5), scale_(5), scale_(300), scale_(200), source, 0, 0,
                   picture.bmWidth, picture.bmHeight, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    DrawIconEx(item.hDC, scale_(15), scale_(160), icon_, scale_(32), scale_(32), 0, nullptr,
               DI_NORMAL);
}

// A tile of the list: a long path gives up folders in the middle, so that the tile's name
// always shows.
void TFormMain::DrawFile(const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1)) return;
    const auto length = SendMessageW(ListBoxLL_Files, LB_GETTEXTLEN, item.itemID, 0);
    if (length <= 0) return;
    std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(ListBoxLL_Files, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(path.data()));
    path.resize(static_cast<std::size_t>(length));
    RECT text = item.rcItem;
    text.left += scale_(2);
    FontWidth measure(ListBoxLL_Files, font_);
    // A folder that tells the path from another listed one of the same name stays in sight.
    std::vector<std::string> listed;
    for (const std::wstring& file : Files()) listed.push_back(Utf8(file));
    const std::wstring shown = Wide(window::ShortenPathAmong(
        Utf8(path), listed, static_cast<int>(text.right - text.left), measure, PathStyle::Windows));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC,
                 GetSysColor(IsWindowEnabled(ListBoxLL_Files) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const HGDIOBJ old = SelectObject(item.hDC, font_);
    DrawTextW(item.hDC, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(item.hDC, old);
}

HBRUSH TFormMain::StaticColours(HWND control, HDC dc) {
    // The notes and the folder link lie on the top panel.
    if (control == LabelSelect || control == LabelTranslating || control == LabelComplete ||
        control == LabelOutputFolder || control == LabelPreview) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

// --- What the window shows

void TFormMain::Draw(const window::MainState& state) {
    using Note = window::MainState::Note;
    const bool all = !drawnOnce_;
    const window::MainState& was = drawn_;
    if (all || was.Splash != state.Splash) {
        ShowWindow(PanelSplash, state.Splash ? SW_SHOW : SW_HIDE);
        EnableWindow(window_, state.WindowEnabled());
    }
    if (state.Shown == Note::Translating) DrawTranslating(state.TranslatingPath);
    if (state.Shown == Note::Outcome && (all || was.NoteText != state.NoteText)) {
        SetWindowTextW(LabelComplete, Wide(state.NoteText).c_str());
    }
    if (all || was.Shown != state.Shown) {
        ShowWindow(LabelSelect, state.Shown == Note::Prompt ? SW_SHOW : SW_HIDE);
        ShowWindow(LabelTranslating, state.Shown == Note::Translating ? SW_SHOW : SW_HIDE);
        ShowWindow(LabelComplete, state.Shown == Note::Outcome ? SW_SHOW : SW_HIDE);
    }
    ShowWindow(LabelOutputFolder, state.FolderLink ? SW_SHOW : SW_HIDE);
    ShowWindow(LabelPreview, state.PreviewLink ? SW_SHOW : SW_HIDE);

    const auto number = [&](HWND label, int shown, int now) {
        if (all || shown != now) SetNumber(label, now);
    };
    number(LabelNumberOfFiles, was.Counts.FilesSelected, state.Counts.FilesSelected);
    number(LabelFilesTranslated, was.Counts.FilesTranslated, state.Counts.FilesTranslated);
    number(LabelNTFRecords, was.Counts.RecordsRead, state.Counts.RecordsRead);
    number(LabelRecordsTranslated, was.Counts.EntitiesCreated, state.Counts.EntitiesCreated);
    if (all || was.ProgressMax != state.ProgressMax) {
        SendMessageW(ProgressBarConversion, PBM_SETRANGE32, 0, state.ProgressMax);
    }
    if (all || was.ProgressMax != state.ProgressMax || was.Progress != state.Progress) {
        SendMessageW(ProgressBarConversion, PBM_SETPOS, static_cast<WPARAM>(state.Progress), 0);
    }

    if (all || was.Running != state.Running) {
        SetWindowTextW(ButtonTranslate, Wide(state.TranslateCaption()).c_str());
    }
    // The focus leaves a button that is disabled for the job for Stop, so that keys still
    // reach the window.
    if (!state.SelectEnabled() && GetFocus() == ButtonSelectLLFile) SetFocus(ButtonTranslate);
    EnableWindow(ButtonSelectLLFile, state.SelectEnabled());
    EnableWindow(ButtonChangeDXFFile, state.ChangeEnabled());
    // The folder of a batch is chosen in the output-folder dialog, not typed; a disabled box
    // has the button-face colour.
    EnableWindow(EditDXFFile, state.OutputEditable());
    EnableWindow(ButtonTranslate, state.TranslateEnabled());
    drawn_ = state;
    drawnOnce_ = true;
}

// The path gives up folders in the middle to keep the tile's name in sight; it is shortened
// again only for a new tile or a new width.
void TFormMain::DrawTranslating(const std::string& path) {
    RECT label;
    GetClientRect(LabelTranslating, &label);
    if (path == translatingPath_ && label.right == translatingWidth_) return;
    translatingPath_ = path;
    translatingWidth_ = label.right;
    FontWidth measure(LabelTranslating, noteFont_);
    const std::string_view note = window::text::kTranslatingPrefix;
    const std::string shown = window::ShortenPath(
        path, static_cast<int>(label.right) - measure.Width(note), measure, PathStyle::Windows);
    SetWindowTextW(LabelTranslating, Wide(window::TranslatingNote(shown)).c_str());
}

void TFormMain::SetNumber(HWND label, int n) {
    SetWindowTextW(label, Wide(window::CounterText(n)).c_str());
}

}  // namespace zondar::win
