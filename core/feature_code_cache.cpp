#include "core/feature_code_cache.h"

#include <utility>

#include "core/layer_names.h"
#include "core/symbol_blocks.h"

namespace zondar {

// A damaged tile full of distinct codes starts the cache over rather than grow it without end.
const FeatureCodeCache::Entry& FeatureCodeCache::Of(std::string_view code, LayerNaming naming) {
    if (naming != naming_) {
        codes_.clear();
        naming_ = naming;
    }
    const auto found = codes_.find(code);
    if (found != codes_.end()) return found->second;
    if (codes_.size() >= 4096) codes_.clear();
    Entry entry;
    entry.layer = code;
    entry.mended = !ResolveLayerName(entry.layer, naming);
    entry.block = SymbolBlockFor(code);
    return codes_.emplace(code, std::move(entry)).first->second;
}

}  // namespace zondar
