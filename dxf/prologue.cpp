/*
 * Writes the opening sections of a DXF drawing in a fixed order: HEADER, then TABLES, then BLOCKS.
 * HEADER comes from the fixed variable table, where four entries take their point from the
 * drawing's extents. TABLES holds LTYPE, LAYER and STYLE entries built from fixed rows, and BLOCKS
 * is copied in as ready-made text. Every group goes out through DxfWriter::Pair as a code line and
 * a value line, with the code already right-justified in three characters.
 */
#include "dxf/prologue.h"

#include <string>

#include "dxf/block_library.h"
#include "dxf/layer_table.h"
#include "dxf/number_format.h"
#include "dxf/prologue_tables.h"

namespace zondar {

namespace {

// HEADER and TABLES write integers right-justified in five characters, as the drawings have
// always carried them; entity sections write theirs as they are.
std::string Integer5(int value) {
    // For example, 64 becomes "   64" and 305 becomes "  305"; a value of five characters or more,
    // such as -1234, is written unpadded.
    std::string text = std::to_string(value);
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    return text;
}

const ExtentPoint& PointOf(const DrawingExtents& extents, HeaderPoint point) {
    // WriteHeader only calls this for a variable that carries a point, so kNone never reaches the
    // default branch in practice.
    switch (point) {
        case HeaderPoint::kExtMin:
            return extents.ExtMin;
        case HeaderPoint::kExtMax:
            return extents.ExtMax;
        case HeaderPoint::kLimMin:
            return extents.LimMin;
        case HeaderPoint::kLimMax:
        default:
            return extents.LimMax;
    }
}

void WriteHeader(DxfWriter& out, const DrawingExtents& extents) {
    out.Pair("  0", "SECTION");
    out.Pair("  2", "HEADER");
    for (const HeaderVariable& variable : kHeaderVariables) {
        out.Pair("  9", variable.name);
        if (variable.point == HeaderPoint::kNone) {
            out.Pair(variable.code, variable.value);
        } else {
            // Only X and Y are written, as " 10" and " 20" with two decimals, so no Z pair
            // follows.
            const ExtentPoint& point = PointOf(extents, variable.point);
            out.Pair(" 10", FormatFixed(point.x, 2));
            out.Pair(" 20", FormatFixed(point.y, 2));
        }
    }
    out.Pair("  0", "ENDSEC");
}

void BeginTable(DxfWriter& out, std::string_view name, int capacity) {
    out.Pair("  0", "TABLE");
    out.Pair("  2", name);
    // The count written here is the declared capacity, not the number of rows that follow.
    out.Pair(" 70", Integer5(capacity));
}

void WriteLinetypes(DxfWriter& out) {
    BeginTable(out, "LTYPE", kLinetypeTableCapacity);
    for (const LinetypeRow& row : kLinetypeTable) {
        out.Pair("  0", "LTYPE");
        out.Pair("  2", row.name);
        out.Pair(" 70", Integer5(64));  // referenced
        out.Pair("  3", row.description);
        // The character 'A' is code 65, so this pair is written as "   65".
        out.Pair(" 72", Integer5('A'));  // the only alignment release 12 knows
        out.Pair(" 73", Integer5(row.elementCount));
        out.Pair(" 40", row.patternLength);
        // elementCount must stay at most 2, the size of the elements array; CONTINUOUS, with 0,
        // writes no " 49" pairs.
        for (int i = 0; i < row.elementCount; ++i) out.Pair(" 49", row.elements[i]);
    }
    out.Pair("  0", "ENDTAB");
}

void WriteLayers(DxfWriter& out, LayerNaming naming) {
    BeginTable(out, "LAYER", kLayerTableCapacity);
    for (const LayerRow& row : kLayerTable) {
        out.Pair("  0", "LAYER");
        // The same row gives either name, so layer colours and linetypes do not depend on the
        // naming chosen.
        out.Pair("  2", naming == LayerNaming::Standard ? row.standardName : row.descriptiveName);
        out.Pair(" 70", Integer5(0));
        out.Pair(" 62", Integer5(row.colour));
        out.Pair("  6", row.linetype);
    }
    out.Pair("  0", "ENDTAB");
}

void WriteStyles(DxfWriter& out) {
    BeginTable(out, "STYLE", kStyleTableCapacity);
    for (const StyleRow& row : kStyleTable) {
        out.Pair("  0", "STYLE");
        out.Pair("  2", row.name);
        out.Pair(" 70", Integer5(64));
        out.Pair(" 40", "0.00");  // height 0: the height comes with each text
        out.Pair(" 41", "1.00");
        out.Pair(" 50", "0.00");
        out.Pair(" 71", Integer5(0));
        out.Pair(" 42", "1.00");
        out.Pair("  3", row.fontFile);
        out.Pair("  4", "");  // no big font
    }
    out.Pair("  0", "ENDTAB");
}

}  // namespace

void WriteHeaderAndTables(DxfWriter& out, const DrawingExtents& extents, LayerNaming naming) {
    WriteHeader(out, extents);
    out.Pair("  0", "SECTION");
    out.Pair("  2", "TABLES");
    WriteLinetypes(out);
    WriteLayers(out, naming);
    WriteStyles(out);
    out.Pair("  0", "ENDSEC");
}

// The blocks text is written last, after TABLES is closed, because BLOCKS follows TABLES in the
// file.
void WritePrologue(DxfWriter& out, const DrawingExtents& extents, LayerNaming naming) {
    WriteHeaderAndTables(out, extents, naming);
    out.Raw(BlocksSection());
}

}  // namespace zondar
