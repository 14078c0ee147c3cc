#pragma once

#include <string>
#include <vector>

#include "platform/windows_system.h"

namespace zondar::win {

// The open dialog of the NTF files: the chosen paths in the order the dialog returns them;
// none when the user cancels.
std::vector<std::wstring> OpenNtfFiles(HWND owner);

// The save dialog of a DXF file, for one tile or for one drawing of several, proposing the
// name last confirmed in it; empty when the user cancels.
std::wstring SaveDxfFile(HWND owner, const std::wstring& lastName, bool merged);

// A save dialog titled `title`, of the files of `filter` (pairs of a description and a
// pattern, each ended by a NUL), proposing `proposed`; it asks before a file is replaced.
// Empty when the user cancels.
std::wstring SaveFileName(HWND owner, const wchar_t* title, const wchar_t* filter,
                          const std::wstring& proposed);

}  // namespace zondar::win
