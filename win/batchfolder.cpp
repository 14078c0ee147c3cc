/*
 * Builds and runs the batch output-folder dialog. The child controls are created once in Tab
 * order, laid out at the window's DPI, and laid out again on WM_DPICHANGED. OpenFolder turns a
 * path into Line records: the root, each folder down to the open one, then that folder's visible
 * sub-folders. These are kept in lines_, while the owner-drawn list box holds only their indices,
 * so DrawLine and HighlightedFolder read lines_ by item index. The drive combo box mirrors drives_
 * index for index. ShowModal resets choice_ and closed_, and every way out goes through Close,
 * which sets both and so ends RunModal's loop.
 */
#include "win/batchfolder.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "window/output_box.h"
#include "window/texts.h"

namespace zondar::win {

namespace {

// Identifiers start at 100 and count up in this order, so none equals IDOK (1) or IDCANCEL (2),
// which HandleMessage reads as Enter and Escape.
enum : int {
    kLabel1 = 100,
    kDirectoryListBox1,
    kLabel2,
    kDriveComboBox1,
    kButtonOK,
    kButton1,
    kLabel3,
    kLabel4,
    kButtonOneDrawing
};

// The same pair goes to Create and to FrameAround, so the frame size LayOut computes matches the
// real window's.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// One row below the folder controls holds the choice of one drawing.
constexpr int kClientWidth = 407;
constexpr int kClientHeight = 242;
// Each level of depth moves a line right by this many layout pixels in DrawLine.
constexpr int kIndent = 12;

// The full path of a folder, without a backslash at its end except for a root (C:\).
std::wstring FolderPath(const std::wstring& path) {
    // Trailing separators are trimmed only while the path is longer than 3 characters, so
    // "D:\Maps\" becomes "D:\Maps" but "C:\" keeps its backslash.
    std::wstring full = windows::FullPath(path);
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    return full;
}

// The root of a full path: C:\ or \\server\share.
std::size_t RootLength(const std::wstring& path) {
    // A drive path such as "C:\Maps" has the 3-character root "C:\".
    if (path.size() >= 3 && path[1] == L':') return 3;
    // For "\\srv\share\dir" the server ends at index 5 and the share at 11, giving the
    // 12-character root "\\srv\share\"; without a later backslash the whole path is the root.
    if (path.rfind(L"\\\\", 0) == 0) {
        const std::size_t server = path.find(L'\\', 2);
        if (server == std::wstring::npos) return path.size();
        const std::size_t share = path.find(L'\\', server + 1);
        return share == std::wstring::npos ? path.size() : share + 1;
    }
    // Any other path takes at most its first character as its root.
    return std::min<std::size_t>(path.size(), 1);
}

// Adds a backslash only when the folder lacks one, so "C:\" and "Maps" give "C:\Maps"; an empty
// folder gives the name alone.
std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() != L'\\') return folder + L'\\' + name;
    return folder + name;
}

// The sub-folders of a folder that the user sees, sorted as Explorer sorts them; false when
// the folder cannot be listed.
bool SubFolders(const std::wstring& folder, std::vector<std::wstring>& names) {
    WIN32_FIND_DATAW found;
    // FindExSearchLimitToDirectories is only advisory, so the attributes are tested again below;
    // FindExInfoBasic skips the short 8.3 names.
    const HANDLE search = FindFirstFileExW(Joined(folder, L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchLimitToDirectories, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::wstring name = found.cFileName;
        // Files, hidden folders and the "." and ".." entries are left out.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) || name == L"." || name == L"..") {
            continue;
        }
        names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The order is ordinal with case ignored, so "maps" and "Maps" sort together and "t10" comes
    // before "t2".
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    return true;
}

// The shell's own icon of a folder, closed or open, at a size of the screen.
HICON FolderIcon(bool open, int size) {
    // The Windows directory is used only as a folder that exists, to ask the shell where a
    // folder's icon lives.
    std::wstring folder(MAX_PATH, L'\0');
    const UINT n = GetWindowsDirectoryW(folder.data(), MAX_PATH);
    // When the call fails or the path does not fit, n is 0 or at least MAX_PATH and the path
    // becomes empty.
    folder.resize(n < MAX_PATH ? n : 0);
    SHFILEINFOW info{};
    // SHGFI_ICONLOCATION returns the icon's file and index rather than a handle; SHGFI_OPENICON
    // picks the open form.
    if (!SHGetFileInfoW(folder.c_str(), 0, &info, sizeof info,
                        SHGFI_ICONLOCATION | (open ? SHGFI_OPENICON : 0))) {
        return nullptr;
    }
    HICON icon = nullptr;
    // MAKELONG puts the size in both words; only the large icon is asked for. The icon it returns
    // belongs to the caller, and DeleteFonts destroys it.
    if (SHDefExtractIconW(info.szDisplayName, info.iIcon, 0, &icon, nullptr,
                          static_cast<UINT>(MAKELONG(size, size))) != S_OK) {
        return nullptr;
    }
    return icon;
}

}  // namespace

TFormBatchFolder::TFormBatchFolder(HWND owner) : owner_(owner) {
    Create(L"ZondarBatchFolder", Wide(window::text::kFolderCaption).c_str(), kStyle, kExStyle,
           owner, COLOR_BTNFACE, nullptr, nullptr);
    // Created in the order of the Tab key: the folder list, the drive list, OK, Cancel.
    Label1 = AddControl(window_, kLabel1, L"STATIC", Wide(window::text::kFolderLabel), WS_VISIBLE);
    // Owner-drawn without LBS_HASSTRINGS, each item stores its LPARAM, an index into lines_, and
    // DrawLine paints it; LBS_NOINTEGRALHEIGHT keeps the exact height Place gives.
    DirectoryListBox1 = AddControl(window_, kDirectoryListBox1, L"LISTBOX", L"",
                                   WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY |
                                       LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                                   WS_EX_CLIENTEDGE);
    Label2 = AddControl(window_, kLabel2, L"STATIC", Wide(window::text::kDriveLabel), WS_VISIBLE);
    DriveComboBox1 = AddControl(window_, kDriveComboBox1, L"COMBOBOX", L"",
                                WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST);
    ButtonOK = AddControl(window_, kButtonOK, L"BUTTON", Wide(window::text::kOkButton),
                          WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    Button1 = AddControl(window_, kButton1, L"BUTTON", Wide(window::text::kCancelButton),
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    ButtonOneDrawing =
        AddControl(window_, kButtonOneDrawing, L"BUTTON", Wide(window::text::kOneDrawingButton),
                   WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    Label3 = AddControl(window_, kLabel3, L"STATIC", Wide(window::text::kFolderNote),
                        WS_VISIBLE | WS_GROUP);
    Label4 =
        AddControl(window_, kLabel4, L"STATIC", Wide(window::text::kOneDrawingLabel), WS_VISIBLE);
    // The font and the folder icons exist before any line is added and drawn.
    LayOut(WindowDpi(window_));
    FillDrives();

    // The folder that is current for the process when the dialog is created.
    std::wstring current(MAX_PATH, L'\0');
    // When the buffer is too small, the returned length is at least its size and the path becomes
    // empty, so OpenFolder fails and the list stays empty.
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    current.resize(n < current.size() ? n : 0);
    OpenFolder(current);
    SelectDriveOf(directory_);
}

TFormBatchFolder::~TFormBatchFolder() {
    DeleteFonts();
    if (window_ != nullptr) DestroyWindow(window_);
}

// The pointers are reset after each release, so LayOut's call and then the destructor's never free
// a handle twice.
void TFormBatchFolder::DeleteFonts() {
    if (font_ != nullptr) DeleteObject(font_);
    font_ = nullptr;
    for (HICON* icon : {&openIcon_, &closedIcon_}) {
        if (*icon != nullptr) DestroyIcon(*icon);
        *icon = nullptr;
    }
}

// Called at creation and on each DPI change; at 144 dpi, scale_(16) is 24, so the icons and rows
// become 24 pixels.
void TFormBatchFolder::LayOut(int dpi) {
    scale_ = Scale{dpi};
    DeleteFonts();
    font_ = MakeFont(L"Tahoma", 11, false, scale_);
    openIcon_ = FolderIcon(true, scale_(16));
    closedIcon_ = FolderIcon(false, scale_(16));
    SetFontOfChildren(window_, font_);

    Place(Label1, scale_, 15, 10, 260, 14);
    Place(DirectoryListBox1, scale_, 15, 25, 266, 116);
    // The fixed row height is measured only once, at creation, so a new DPI must set it here.
    SendMessageW(DirectoryListBox1, LB_SETITEMHEIGHT, 0, scale_(16));
    Place(Label2, scale_, 15, 150, 260, 14);
    // The height of a drop-down list is that of its open list; the closed box takes the font's.
    Place(DriveComboBox1, scale_, 15, 165, 266, 160);
    Place(ButtonOK, scale_, 295, 25, 100, 35);
    Place(Button1, scale_, 295, 70, 100, 35);
    Place(Label3, scale_, 295, 120, 101, 65);
    // As far down as One drawing....
    GrowToFitText(Label3, font_, scale_(193));
    Place(Label4, scale_, 15, 205, 275, 14);
    Place(ButtonOneDrawing, scale_, 295, 195, 100, 35);

    // At 120 dpi the 407 by 242 client area becomes 509 by 303 pixels, with MulDiv rounding to the
    // nearest pixel.
    const RECT frame =
        FrameAround({0, 0, scale_(kClientWidth), scale_(kClientHeight)}, kStyle, kExStyle, dpi);
    // Placed over the main window each time it opens.
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Repaints the dialog's own background and labels at the new size.
    InvalidateRect(window_, nullptr, TRUE);
}

void TFormBatchFolder::FillDrives() {
    // GetLogicalDriveStringsW gives "C:\", "D:\" and so on, each ended by a NUL; the returned
    // length leaves out the final NUL, and a buffer too small gives a length above its size, which
    // leaves no drives.
    std::wstring all(512, L'\0');
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(all.size()), all.data());
    all.resize(n < all.size() ? n : 0);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find(L'\0', start);
        const std::wstring drive = all.substr(start, end - start);
        if (!drive.empty()) {
            drives_.push_back(drive);
            // Without CBS_SORT the items keep their order, so combo index i is drives_[i].
            SendMessageW(DriveComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.c_str()));
        }
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
}

// Compares only the first drive-length characters, ignoring case, so "d:\Maps" matches "D:\"; no
// match leaves the selection as it was.
void TFormBatchFolder::SelectDriveOf(const std::wstring& path) {
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (CompareStringOrdinal(path.c_str(), static_cast<int>(drives_[i].size()),
                                 drives_[i].c_str(), -1, TRUE) == CSTR_EQUAL) {
            SendMessageW(DriveComboBox1, CB_SETCURSEL, i, 0);
            return;
        }
    }
}

bool TFormBatchFolder::OpenFolder(const std::wstring& path) {
    if (path.empty()) return false;
    const std::wstring open = FolderPath(path);
    std::vector<std::wstring> names;
    // Failing here returns before lines_ or directory_ change.
    if (open.empty() || !SubFolders(open, names)) return false;

    std::vector<Line> lines;
    const std::size_t rootLength = RootLength(open);
    // For "C:\Maps\Tiles" the lines are "C:\" at depth 0, "Maps" at 1 and "Tiles" at 2, each with
    // its own full path, then the sub-folders at depth 3. Each line on the way sits at the index
    // equal to its depth.
    lines.push_back({open.substr(0, rootLength), open.substr(0, rootLength), 0, true});
    for (std::size_t start = rootLength; start < open.size();) {
        std::size_t end = open.find(L'\\', start);
        if (end == std::wstring::npos) end = open.size();
        lines.push_back({open.substr(0, end), open.substr(start, end - start),
                         static_cast<int>(lines.size()), true});
        start = end + 1;
    }
    const int depth = static_cast<int>(lines.size());
    for (const std::wstring& name : names)
        lines.push_back({Joined(open, name), name, depth, false});

    lines_ = std::move(lines);
    directory_ = open;
    // Redrawing is held off while the items are replaced; turning it back on does not repaint,
    // hence the InvalidateRect.
    SendMessageW(DirectoryListBox1, WM_SETREDRAW, FALSE, 0);
    SendMessageW(DirectoryListBox1, LB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        SendMessageW(DirectoryListBox1, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    }
    // The open folder is highlighted, so that OK takes it until another line is.
    SendMessageW(DirectoryListBox1, LB_SETCURSEL, static_cast<WPARAM>(depth - 1), 0);
    SendMessageW(DirectoryListBox1, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(DirectoryListBox1, nullptr, TRUE);
    return true;
}

// FolderOfOutputText takes the folder out of the output text; when it cannot be opened the drive
// list stays too.
void TFormBatchFolder::OpenAtOutput(const std::wstring& outputText) {
    const std::wstring folder =
        Wide(window::FolderOfOutputText(Utf8(outputText), PathStyle::Windows));
    if (OpenFolder(folder)) SelectDriveOf(directory_);
}

std::wstring TFormBatchFolder::HighlightedFolder() const {
    const LRESULT index = SendMessageW(DirectoryListBox1, LB_GETCURSEL, 0, 0);
    // With no selection, LB_GETCURSEL returns -1, and the open folder is taken instead.
    if (index < 0 || static_cast<std::size_t>(index) >= lines_.size()) return directory_;
    return lines_[static_cast<std::size_t>(index)].Path;
}

// Each call starts as Cancelled and is centred on the owner again; focus on the folder list makes
// Enter open folders.
TFormBatchFolder::Choice TFormBatchFolder::ShowModal() {
    closed_ = false;
    choice_ = Choice::Cancelled;
    CentreOnWindow(window_, owner_);
    SetFocus(DirectoryListBox1);
    RunModal(window_, owner_, closed_);
    return choice_;
}

// Only sets flags; RunModal checks closed_ after each message it handles and returns, hiding the
// window, which stays for the next use.
void TFormBatchFolder::Close(Choice choice) {
    choice_ = choice;
    closed_ = true;
}

void TFormBatchFolder::DriveComboBox1Change() {
    // A drive without a medium or one that does not answer leaves the folder list where it
    // was, without a message.
    const LRESULT index = SendMessageW(DriveComboBox1, CB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<std::size_t>(index) < drives_.size()) {
        // SEM_FAILCRITICALERRORS keeps the system's own box for a drive without a medium from
        // showing; the old mode comes back after.
        const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
        OpenFolder(drives_[static_cast<std::size_t>(index)]);
        SetErrorMode(oldMode);
    }
}

void TFormBatchFolder::ButtonOKClick() {
    // A folder the user highlighted is the one meant, whether or not it was opened.
    chosen_ = Wide(window::FolderOutputText(Utf8(HighlightedFolder()), PathStyle::Windows));
    Close(Choice::Folder);
}

void TFormBatchFolder::Button1Click() { Close(Choice::Cancelled); }

void TFormBatchFolder::ButtonOneDrawingClick() { Close(Choice::OneDrawing); }

void TFormBatchFolder::DrawLine(const DRAWITEMSTRUCT& item) {
    // An empty list still sends itemID -1 to draw its focus.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines_.size()) return;
    const Line& line = lines_[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // At 96 dpi a line at depth 2 starts 2 + 2 × 12 = 26 pixels in, and its text 20 pixels after
    // that.
    const int left = item.rcItem.left + scale_(2) + line.Depth * scale_(kIndent);
    const int iconSize = scale_(16);
    const HICON icon = line.Open ? openIcon_ : closedIcon_;
    if (icon != nullptr) {
        DrawIconEx(item.hDC, left,
                   item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - iconSize) / 2, icon,
                   iconSize, iconSize, 0, nullptr, DI_NORMAL);
    }
    RECT text = item.rcItem;
    text.left = left + iconSize + scale_(4);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The list box's DC gets the dialog's font only for this call and its old font back after.
    const HGDIOBJ old = SelectObject(item.hDC, font_);
    DrawTextW(item.hDC, line.Name.c_str(), static_cast<int>(line.Name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(item.hDC, old);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

LRESULT TFormBatchFolder::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == IDOK) {
                // Enter belongs to the folder list, which opens the highlighted folder.
                if (GetFocus() == DirectoryListBox1) OpenFolder(HighlightedFolder());
            } else if (id == IDCANCEL) {
                Button1Click();
            } else if (id == kDirectoryListBox1 && code == LBN_DBLCLK) {
                OpenFolder(HighlightedFolder());
            } else if (id == kDriveComboBox1 && code == CBN_SELCHANGE) {
                DriveComboBox1Change();
            } else if (code == BN_CLICKED) {
                if (id == kButtonOK) ButtonOKClick();
                if (id == kButton1) Button1Click();
                if (id == kButtonOneDrawing) ButtonOneDrawingClick();
            }
            return 0;
        }
        case WM_CLOSE:
            Button1Click();
            return 0;
        case WM_MEASUREITEM:
            // This arrives while the list box is being created, when scale_ is still at 96 dpi;
            // LayOut sets the real height right after.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                static_cast<UINT>(scale_(16));
            return TRUE;
        case WM_DRAWITEM:
            DrawLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DPICHANGED:
            // HIWORD is the new vertical DPI; the suggested rectangle in lParam is not used, so
            // the window keeps its place and LayOut gives it its size.
            LayOut(HIWORD(wParam));
            return 0;
        default:
            return WindowBase::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace zondar::win
