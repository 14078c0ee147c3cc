#pragma once

namespace zondar::win {

// The application's title: the task bar text and the caption of its message boxes.
inline constexpr const wchar_t* kAppTitle = L"ZONDAR";
inline constexpr const wchar_t* kDescription = L"OS Land-Line to DXF translator";
// The version comes from the build, which takes it from the project.
inline constexpr const wchar_t* kVersionText = L"Version " ZONDAR_VERSION;
inline constexpr const wchar_t* kTerms =
    L"ZONDAR may be used and passed on free of charge, unchanged and with this notice. It comes "
    L"without warranty of any kind: check every drawing before you rely on it.";

}  // namespace zondar::win
