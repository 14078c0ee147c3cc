/*
 * Writes the ENTITIES section from a TranslationState whose coordinates, scale and rotation are
 * already texts. Each entity writer first resolves FeatureCode as the layer name in the chosen
 * naming style, then writes its group pairs to state.DxfOut, then counts itself. BeginEntities
 * must come before the entity writers and FinishDxf after them. Closing the writer is left to the
 * caller. The varied spellings of group codes (" 0", "8", "  8") are part of the output bytes.
 */
#include "dxf/entity_writers.h"

#include <cstring>
#include <string_view>

#include "dxf/layer_names.h"
#include "dxf/number_format.h"
#include "dxf/text_placement.h"

namespace zondar {

namespace {

// The display is refreshed once every ten entities. With 25 entities it shows 10 and then 20, and
// the last five appear only at a later refresh.
void CountEntity(TranslationState& state, StatusDisplay& display) {
    ++state.EntitiesCreated;
    if (++state.EntityTick == 10) {
        display.SetEntitiesCreated(state.EntitiesCreated);
        display.PumpMessages();
        state.EntityTick = 0;
    }
}

}  // namespace

void BeginEntities(DxfWriter& out) {
    out.Pair(" 0", "SECTION");
    out.Pair(" 2", "ENTITIES");
}

void WritePolyline(TranslationState& state, StatusDisplay& display) {
    // The layer is read from FeatureCode after ResolveLayerName has been called with it, and the
    // same text labels the polyline, each vertex and SEQEND.
    ResolveLayerName(state.FeatureCode, state.StandardNaming);
    const std::string& layer = state.FeatureCode;
    DxfWriter& out = state.DxfOut;
    out.Pair(" 0", "POLYLINE");
    out.Pair("8", layer);
    out.Pair("66", "   1");
    out.Pair("10", "0.00");
    out.Pair("20", "0.00");
    out.Pair("30", "0.00");
    // The vertices differ only in their coordinates: the fixed lines around them go out whole.
    std::string& vertexHead = state.WriterScratch;
    // The scratch string lives in the state, so each polyline reuses it instead of building a new
    // one.
    vertexHead.assign(" 0\r\nVERTEX\r\n  8\r\n").append(layer).append("\r\n 10\r\n");
    for (std::size_t i = 0; i < state.VertexList.size(); ++i) {
        const std::string_view x = state.VertexList.X(i);
        const std::string_view y = state.VertexList.Y(i);
        static constexpr std::string_view kMid = "\r\n 20\r\n";
        static constexpr std::string_view kTail = "\r\n 30\r\n0.00\r\n";
        // n is the exact size of one vertex's text. With layer "G8010001", x "123.45" and y
        // "678.90" it is 32 + 6 + 7 + 6 + 13 = 64 bytes.
        const std::size_t n = vertexHead.size() + x.size() + kMid.size() + y.size() + kTail.size();
        char* p = out.Reserve(n);
        if (p == nullptr) {  // a vertex longer than the whole buffer
            out.Raw(vertexHead);
            out.Raw(x);
            out.Raw(kMid);
            out.Raw(y);
            out.Raw(kTail);
            continue;
        }
        std::memcpy(p, vertexHead.data(), vertexHead.size());
        p += vertexHead.size();
        std::memcpy(p, x.data(), x.size());
        p += x.size();
        std::memcpy(p, kMid.data(), kMid.size());
        p += kMid.size();
        std::memcpy(p, y.data(), y.size());
        p += y.size();
        std::memcpy(p, kTail.data(), kTail.size());
        // Exactly n bytes were copied, so committing n leaves the buffer ending right after this
        // vertex.
        out.Commit(n);
    }
    out.Pair(" 0", "SEQEND");
    out.Pair("  8", layer);
    CountEntity(state, display);
}

void WriteInsert(TranslationState& state, StatusDisplay& display) {
    ResolveLayerName(state.FeatureCode, state.StandardNaming);
    DxfWriter& out = state.DxfOut;
    out.Pair(" 0", "INSERT");
    out.Pair(" 8", state.FeatureCode);
    out.Pair(" 2", state.BlockName);
    out.Pair(" 10", state.PointX);
    out.Pair(" 20", state.PointY);
    out.Pair(" 41", state.SymbolScale);
    out.Pair(" 42", state.SymbolScale);
    out.Pair(" 50", state.Rotation);
    CountEntity(state, display);
}

void WritePoint(TranslationState& state, StatusDisplay& display) {
    ResolveLayerName(state.FeatureCode, state.StandardNaming);
    DxfWriter& out = state.DxfOut;
    out.Pair(" 0", "POINT");
    out.Pair(" 8", state.FeatureCode);
    out.Pair(" 10", state.PointX);
    out.Pair(" 20", state.PointY);
    CountEntity(state, display);
}

void WriteText(TranslationState& state, StatusDisplay& display, MeasureText& measure) {
    ResolveLayerName(state.FeatureCode, state.StandardNaming);
    // Height and angle are formatted before PlaceText is called, while PointX and PointY are read
    // after it.
    const std::string height = FormatFixed2(state.TextHeight);
    const std::string angle = FormatFixed2(state.TextAngle);
    PlaceText(state, measure);
    DxfWriter& out = state.DxfOut;
    out.Pair(" 0", "TEXT");
    out.Pair(" 8", state.FeatureCode);
    out.Pair(" 10", state.PointX);
    out.Pair(" 20", state.PointY);
    out.Pair(" 40", height);
    out.Pair(" 1", state.TextString);
    out.Pair(" 50", angle);
    out.Pair(" 7", "STANDARD");
    CountEntity(state, display);
}

// FinishDxf only ends ENTITIES and writes EOF. The writer stays open until the caller closes it.
void FinishDxf(DxfWriter& out) {
    out.Pair("0", "ENDSEC");
    out.Pair("  0", "EOF");
}

}  // namespace zondar
