#pragma once

#include <string>
#include <string_view>

namespace zondar {

// What the section header record tells of the tile: its origin in metres, the multiplier
// that turns coordinate fields into metres, and the scale it was surveyed at.
struct SectionHeader {
    long double XOrigin = 0;
    long double YOrigin = 0;
    long double SourceScale = 0;
    std::string SourceScaleText;  // the field as the tile writes it, blanks and leading zeros off
    long double XYMult = 0;
};

// Decodes a section header record. Raises NtfFormatError for a field that is no number.
SectionHeader ReadSectionHeader(std::string_view record);

}  // namespace zondar
