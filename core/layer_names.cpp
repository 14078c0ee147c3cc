#include "core/layer_names.h"

#include "dxf/layer_table.h"

namespace zondar {

namespace {

// A damaged record can hold any byte; one that a layer name may not hold would make CAD
// programs refuse the whole drawing.
bool ForbiddenInLayerName(unsigned char c) {
    static constexpr std::string_view kForbidden = "<>/\\\":;?*|,=`";
    return c < 32 || c == 127 || kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool ResolveLayerName(std::string& featureCode, LayerNaming naming) {
    bool clean = true;
    for (char& c : featureCode) {
        if (ForbiddenInLayerName(static_cast<unsigned char>(c))) {
            c = '_';
            clean = false;
        }
    }
    if (featureCode.empty() || featureCode[0] != 'G') featureCode.insert(0, "G801");
    if (naming == LayerNaming::Descriptive) DescriptiveLayerName(featureCode);
    return clean;
}

void DescriptiveLayerName(std::string& layerName) {
    for (const LayerRow& row : kLayerTable) {
        if (layerName == row.standardName) {
            layerName = row.descriptiveName;
            return;
        }
    }
}

}  // namespace zondar
