#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/vertex_list.h"
#include "dxf/dxf_writer.h"

namespace zondar {

struct ExtentPoint {
    long double x = 0;
    long double y = 0;
};

// The state shared by the reader and the writers while files are translated. One object per
// translator; nothing in it is global, so several translators may work side by side.
struct TranslationState {
    // The file being translated.
    std::string NtfFileName;
    std::string DxfFileName;
    DxfWriter DxfOut;
    std::string NtfText;                     // the whole file, loaded at once
    std::vector<std::string_view> NtfLines;  // views into NtfText, without line ends
    bool LinesHeld = false;
    int LineIndex = 0;
    std::string_view CurrentRecord;  // a line of NtfText, or RecordText when continued
    std::string RecordText;

    // From the section header.
    long double XYMult = 0;
    long double XOrigin = 0;
    long double YOrigin = 0;
    long double SourceScale = 0;
    ExtentPoint ExtMin, ExtMax, LimMin, LimMax;
    std::string SymbolScale;
    bool StandardNaming = true;

    // The current feature, built by the records before its geometry record.
    std::string FeatureCode;
    std::string TextString;
    bool TextPending = false;
    long double TextHeight = 0;
    long double TextAngle = 0;
    int TextPosition = 0;
    std::string Rotation = "0";
    std::string PointX;
    std::string PointY;
    VertexTextList VertexList;
    std::string BlockName;
    std::string WriterScratch;  // reused by the writers, so long files allocate once

    // Counters; the ticks pace the display to every tenth increment.
    int RecordsRead = 0;
    int RecordTick = 0;
    int EntitiesCreated = 0;
    int EntityTick = 0;

    // Clears the current feature, as after a geometry record, so nothing of one file reaches
    // the next.
    void ResetFeature() {
        FeatureCode.clear();
        TextString.clear();
        TextPending = false;
        TextHeight = 0;
        TextAngle = 0;
        TextPosition = 0;
        Rotation = "0";
        PointX.clear();
        PointY.clear();
        VertexList.clear();
        BlockName.clear();
    }
};

}  // namespace zondar
