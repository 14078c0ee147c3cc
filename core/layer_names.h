#pragma once

#include <string>
#include <string_view>

#include "drawing/drawing_sink.h"

namespace zondar {

// Turns a feature code into its layer name in place: "G801" and the code, unless the code
// already begins with "G"; in the descriptive style the layer table's name for it, if any.
// Characters that CAD programs refuse in a layer name become "_"; returns false when there
// were any.
bool ResolveLayerName(std::string& featureCode, LayerNaming naming);

// Replaces a standard layer name by its descriptive name; names the table lacks stay.
void DescriptiveLayerName(std::string& layerName);

}  // namespace zondar
