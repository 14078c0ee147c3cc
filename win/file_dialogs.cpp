#include "win/file_dialogs.h"

#include <commdlg.h>

namespace zondar::win {

namespace {
// Room for the folder and the names of many files chosen at once.
constexpr std::size_t kNamesRoom = 1 << 16;
}  // namespace

std::vector<std::wstring> OpenNtfFiles(HWND owner) {
    std::wstring names(kNamesRoom, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"ntf files [*.ntf]\0*.ntf\0";
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.lpstrTitle = L"Select NTF file(s)";
    // A typed name need not exist; the process's current folder stays what it was.
    dialog.Flags =
        OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return {};

    // One file comes as its path; several as their folder followed by each name, each ended by
    // a NUL, the whole by two.
    std::vector<std::wstring> parts;
    for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
        const std::size_t end = names.find(L'\0', start);
        parts.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    if (parts.size() <= 1) return parts;
    std::vector<std::wstring> files;
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
    return files;
}

std::wstring SaveDxfFile(HWND owner, const std::wstring& lastName, bool merged) {
    return SaveFileName(owner,
                        merged ? L"Select DXF file (one drawing of several files)"
                               : L"Select DXF file (single file translation)",
                        L"dxf files [*.dxf]\0*.dxf\0", lastName);
}

std::wstring SaveFileName(HWND owner, const wchar_t* title, const wchar_t* filter,
                          const std::wstring& proposed) {
    std::wstring name(MAX_PATH * 4, L'\0');
    proposed.copy(name.data(), std::min(proposed.size(), name.size() - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = title;
    // No default extension: the window adds the extension to a name without one.
    dialog.Flags =
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) return {};
    name.resize(name.find(L'\0'));
    return name;
}

}  // namespace zondar::win
