/*
 * Checks that ResolveLayerName rewrites a feature code in place into a layer name of either style,
 * and that each row of kLayerTable turns its standard name into its descriptive name.
 */
#include "core/layer_names.h"

#include <gtest/gtest.h>

#include "dxf/layer_table.h"

namespace zondar {
namespace {

struct LayerCase {
    const char* featureCode;
    bool standard;
    const char* layer;
};

TEST(LayerNames, BothStyles) {
    // Only an uppercase G marks a code that is already a full layer name, so "g001" still gets the
    // G801 prefix. A descriptive lookup that misses the table falls back to the standard name.
    const LayerCase cases[] = {
        {"0001", true, "G8010001"},
        {"0001", false, "Building_outline"},
        {"0008", false, "Dist_LB_UA_Bdy"},
        {"1212", false, "Rock_Ridge_Line"},
        {"0999", true, "G8010999"},
        {"0999", false, "G8010999"},  // not in the table
        {"", true, "G801"},
        {"", false, "G801"},
        {"G123", true, "G123"},
        {"G8010001", false, "Building_outline"},
        {"g001", true, "G801g001"},
        {"001", true, "G801001"},
        {"0001 ", false, "G8010001 "},  // the comparison is exact
    };
    for (const LayerCase& c : cases) {
        std::string name = c.featureCode;
        ResolveLayerName(name, c.standard ? LayerNaming::Standard : LayerNaming::Descriptive);
        EXPECT_EQ(name, c.layer) << '"' << c.featureCode << '"' << (c.standard ? " std" : " desc");
    }
}

TEST(LayerNames, EveryTableRowMapsToItsDescriptiveName) {
    for (const LayerRow& row : kLayerTable) {
        std::string name(row.standardName);
        DescriptiveLayerName(name);
        EXPECT_EQ(name, row.descriptiveName);
        EXPECT_LE(row.descriptiveName.size(), 20u);
    }
}

}  // namespace
}  // namespace zondar
