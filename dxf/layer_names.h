#pragma once

#include <string>

namespace zondar {

// Turns a feature code into its layer name in place: "G801" and the code, unless the code
// already begins with "G"; in the descriptive style the layer table's name for it, if any.
void ResolveLayerName(std::string& featureCode, bool standardNaming);

// Replaces a standard layer name by its descriptive name; names the table lacks stay.
void DescriptiveLayerName(std::string& layerName);

}  // namespace zondar
