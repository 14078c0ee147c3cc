#include "core/layer_names.h"

#include "dxf/layer_table.h"

namespace zondar {

void ResolveLayerName(std::string& featureCode, LayerNaming naming) {
    if (featureCode.empty() || featureCode[0] != 'G') featureCode.insert(0, "G801");
    if (naming == LayerNaming::Descriptive) DescriptiveLayerName(featureCode);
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
