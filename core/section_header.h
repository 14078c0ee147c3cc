#pragma once

#include "core/errors.h"
#include "core/translation_state.h"

namespace zondar {

// A section header whose survey scale is none of 1:1250, 1:2500 and 1:10000: the tile size
// and symbol scale would be unknown.
class UnknownScaleError : public NtfFormatError {
public:
    using NtfFormatError::NtfFormatError;
};

// Decodes the section header in CurrentRecord: origin, scale and coordinate multiplier, and
// from them the drawing extents, limits and symbol scale.
void ReadSectionHeader(TranslationState& state);

}  // namespace zondar
