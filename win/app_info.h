#pragma once

#include <string>

#include "win/controls.h"
#include "window/texts.h"

namespace zondar::win {

// The application's title: the task bar text and the caption of its message boxes.
inline const std::wstring kAppTitle = Wide(window::text::kAppTitle);
inline const std::wstring kDescription = Wide(window::text::kDescription);
// The version comes from the build, which takes it from the project.
inline const std::wstring kVersionText = Wide(window::text::kVersionPrefix) + L"" ZONDAR_VERSION;
inline const std::wstring kTerms = Wide(window::text::kTerms);

}  // namespace zondar::win
