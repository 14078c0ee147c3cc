/*
 * Defines the fixed rows behind the prologue: twenty header variables, four linetypes and two text
 * styles. Variables that carry a point leave their code and value empty, because WriteHeader
 * writes their coordinates from the drawing's extents instead. Integer values here are already
 * right-justified in five characters, just as Integer5 pads those written in the tables.
 */
#include "dxf/prologue_tables.h"

namespace zondar {

// Release 12 drawing, decimal units, linetypes scaled for metres at map scale, colours and
// linetypes taken from the layers.
const std::array<HeaderVariable, kHeaderVariableCount> kHeaderVariables = {{
    {"$ACADVER", HeaderPoint::kNone, "  1", "AC1009"},
    {"$EXTMIN", HeaderPoint::kExtMin, "", ""},
    {"$EXTMAX", HeaderPoint::kExtMax, "", ""},
    {"$LIMMIN", HeaderPoint::kLimMin, "", ""},
    {"$LIMMAX", HeaderPoint::kLimMax, "", ""},
    {"$LTSCALE", HeaderPoint::kNone, " 40", "5.00"},
    {"$ATTMODE", HeaderPoint::kNone, " 70", "    1"},
    {"$FILLMODE", HeaderPoint::kNone, " 70", "    1"},
    {"$TEXTSIZE", HeaderPoint::kNone, " 40", "1.00"},
    {"$TEXTSTYLE", HeaderPoint::kNone, "  7", "STANDARD"},
    {"$CELTYPE", HeaderPoint::kNone, "  6", "BYLAYER"},
    {"$CECOLOR", HeaderPoint::kNone, " 62", "  256"},
    {"$LUNITS", HeaderPoint::kNone, " 70", "    2"},
    {"$LUPREC", HeaderPoint::kNone, " 70", "    1"},
    {"$AUPREC", HeaderPoint::kNone, " 70", "    1"},
    {"$ANGBASE", HeaderPoint::kNone, " 50", "0.00"},
    {"$ANGDIR", HeaderPoint::kNone, " 70", "    0"},
    {"$PDMODE", HeaderPoint::kNone, " 70", "    1"},
    {"$PDSIZE", HeaderPoint::kNone, " 40", "0.00"},
    {"$PLINEGEN", HeaderPoint::kNone, " 70", "    1"},
}};

// Each pattern length is the sum of its elements' absolute values: DASHEDX2 is 1.00 + 0.50 = 1.50,
// DASHED is 0.50 + 0.25 = 0.75, and DOT is 0.00 + 0.25 = 0.25. CONTINUOUS has no elements and a
// length of 0.00.
const std::array<LinetypeRow, kLinetypeCount> kLinetypeTable = {{
    {"CONTINUOUS", "Solid Line", "0.00", 0, {}},
    {"DASHEDX2",
     "__  __  __  __  __  __  __  __  __  __  __  __  __  __  __",
     "1.50",
     2,
     {"1.00", "-0.50"}},
    {"DASHED", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __", "0.75", 2, {"0.50", "-0.25"}},
    {"DOT", "...............................................", "0.25", 2, {"0.00", "-0.25"}},
}};

// Every text is written in STANDARD; ANTIQUITY is declared all the same.
const std::array<StyleRow, kStyleCount> kStyleTable = {{
    {"STANDARD", "SIMPLEX.SHX"},
    {"ANTIQUITY", "GOTHICE.SHX"},
}};

}  // namespace zondar
