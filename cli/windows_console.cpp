// Windows: the command line as UTF-8, and the console's code page and terminal sequences.
#ifdef _WIN32

#include "cli/windows_console.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/windows_system.h"
// After <windows.h>, which it needs: CommandLineToArgvW.
#include <shellapi.h>

namespace zondar {

namespace {

std::vector<std::string> gArguments;
std::vector<char*> gArgv;
std::atomic<UINT> gOldOutputCodePage{0};
std::atomic<DWORD> gOldErrorMode{0};
std::atomic<bool> gErrorModeChanged{false};
std::atomic<bool> gRestoreRegistered{false};

void RestoreAtExit() {
    if (!gRestoreRegistered.exchange(true)) std::atexit(RestoreConsole);
}

// A name in capitals, for comparing names as the system does, without regard to letter case.
std::wstring Folded(const std::wstring& text) {
    std::wstring folded(text.size(), L'\0');
    const int size = static_cast<int>(text.size());
    if (size == 0 || LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size,
                                   folded.data(), size, nullptr, nullptr, 0) != size) {
        return text;
    }
    return folded;
}

// True when name matches pattern, in which "*" stands for any run of characters and "?" for
// one character.
bool Matches(const std::wstring& pattern, const std::wstring& name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::wstring::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (star != std::wstring::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

// The files that an argument with "*" or "?" in its last part names, in order of their names,
// as a shell would give them; empty when it has no wildcard or names no file. Hidden and
// system files are left out, as the command prompt leaves them out.
std::vector<std::wstring> Expanded(const std::wstring& argument) {
    const std::size_t cut = argument.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? L"" : argument.substr(0, cut + 1);
    const std::wstring pattern = argument.substr(folder.size());
    if (pattern.find_first_of(L"*?") == std::wstring::npos) return {};
    if (folder.find_first_of(L"*?") != std::wstring::npos) return {};
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(argument.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return {};
    // The system matches the short 8.3 names too ("*.ntf" finds LONGNA~1.NTF for a file
    // "longname.ntfx"): only the names themselves count.
    const std::wstring foldedPattern = Folded(pattern);
    std::vector<std::wstring> files;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L".." ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
            continue;
        }
        if (Matches(foldedPattern, Folded(name))) files.push_back(folder + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void UseUtf8Arguments(int& argc, char**& argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return;  // the C library's ANSI arguments stay
    gArguments.clear();
    // File arguments as ParseCommandLine takes them: after "--", or not an option, and not the
    // value of -o or -j. Neither the command prompt nor PowerShell expands their wildcards.
    bool onlyFiles = false;
    bool optionValue = false;
    for (int i = 0; i < count; ++i) {
        const std::wstring argument = wide[i];
        const bool file =
            i > 0 && !optionValue && (onlyFiles || argument.empty() || argument[0] != L'-');
        optionValue = !onlyFiles && (argument == L"-o" || argument == L"-j");
        if (!onlyFiles && argument == L"--") onlyFiles = true;
        const std::vector<std::wstring> files =
            file ? Expanded(argument) : std::vector<std::wstring>{};
        if (files.empty()) {
            gArguments.push_back(windows::Utf8(argument));  // a pattern that names no file stays
        } else {
            for (const std::wstring& name : files) gArguments.push_back(windows::Utf8(name));
        }
    }
    LocalFree(wide);
    count = static_cast<int>(gArguments.size());
    gArgv.clear();
    for (std::string& argument : gArguments) gArgv.push_back(argument.data());
    gArgv.push_back(nullptr);
    argc = count;
    argv = gArgv.data();
}

void UseUtf8Console() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) &&
        !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
        return;  // no console: the bytes go to a file or a pipe as they are
    }
    const UINT old = GetConsoleOutputCP();
    if (old == 0 || old == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
    gOldOutputCodePage = old;
    RestoreAtExit();
}

void RestoreConsole() {
    if (const UINT old = gOldOutputCodePage.exchange(0)) SetConsoleOutputCP(old);
    if (gErrorModeChanged.exchange(false)) {
        SetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), gOldErrorMode);
    }
}

bool StandardErrorIsConsole() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(error, &mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    if (!SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
    gOldErrorMode = mode;
    gErrorModeChanged = true;
    RestoreAtExit();
    return true;
}

}  // namespace zondar

#endif  // _WIN32
