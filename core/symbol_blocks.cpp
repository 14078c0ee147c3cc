/*
 * Maps a point feature's four-character code to the name of the symbol block it inserts, by a
 * linear search of a fixed table of 32 pairs.
 */
#include "core/symbol_blocks.h"

#include <array>

namespace zondar {

namespace {

struct SymbolBlock {
    std::string_view featureCode;
    std::string_view blockName;
};

// Which symbol block each point feature inserts.
constexpr std::array<SymbolBlock, 32> kSymbolBlocks = {{
    {"0011", "BDYPOST"},  {"0013", "BDYMEREI"}, {"0025", "TRIGP"},   {"0026", "BENCHM"},
    {"0027", "SPOTH"},    {"0049", "PYLON"},    {"0057", "POINT"},   {"0069", "FLARROW"},
    {"0321", "BUILDSED"}, {"0323", "GLASSEED"}, {"0372", "TREEC"},   {"0373", "TREENC"},
    {"0377", "BOULDERS"}, {"0378", "BOULDSC"},  {"0379", "TREESC"},  {"0380", "TREECSC"},
    {"0381", "COPPICE"},  {"0382", "MARSH"},    {"0384", "TREESNC"}, {"0385", "TREENCSC"},
    {"0386", "ORCHARD"},  {"0387", "HEATH"},    {"0388", "ROCKS"},   {"0389", "ROCKSCAT"},
    {"0390", "ROUGHGR"},  {"0392", "SCRUB"},    {"0395", "ULC"},     {"0396", "CLIFF"},
    {"0397", "SLOPE"},    {"0400", "WATER"},    {"1210", "SCREE"},   {"1211", "BOULDER"},
}};

}  // namespace

std::string_view SymbolBlockFor(std::string_view featureCode) {
    // The whole code is compared, so a code of another length or letter case matches nothing; the
    // first match wins, and the empty view returned otherwise tells the caller there is no block.
    for (const SymbolBlock& entry : kSymbolBlocks) {
        if (entry.featureCode == featureCode) return entry.blockName;
    }
    return {};
}

}  // namespace zondar
