#include "dxf/drawing.h"

#include "dxf/dxf_writer.h"
#include "dxf/number_format.h"
#include "dxf/prologue.h"

namespace zondar {

// The group-code lines carry the leading blanks that each entity has always had (" 0", "  8",
// "8", "0"): readers do not mind, but the drawings of every earlier run would no longer compare
// equal byte for byte, so none of them may be "tidied".

void DxfDrawing::Begin(const DrawingExtents& extents, LayerNaming naming) {
    WritePrologue(out_, extents, naming);
    out_.Pair(" 0", "SECTION");
    out_.Pair(" 2", "ENTITIES");
}

void DxfDrawing::Polyline(std::string_view layer, std::span<const PlanePoint> vertices) {
    out_.Pair(" 0", "POLYLINE");
    out_.Pair("8", layer);
    out_.Pair("66", "   1");
    out_.Pair("10", "0.00");
    out_.Pair("20", "0.00");
    out_.Pair("30", "0.00");
    // The vertices differ only in their coordinates: they are formatted into one text with the
    // fixed lines around them and handed to the writer in one piece.
    std::string& text = scratch_;
    text.clear();
    for (const PlanePoint& vertex : vertices) {
        text.append(" 0\r\nVERTEX\r\n  8\r\n").append(layer).append("\r\n 10\r\n");
        AppendFixed2(text, vertex.x);
        text.append("\r\n 20\r\n");
        AppendFixed2(text, vertex.y);
        text.append("\r\n 30\r\n0.00\r\n");
    }
    out_.Raw(text);
    out_.Pair(" 0", "SEQEND");
    out_.Pair("  8", layer);
}

void DxfDrawing::Insert(std::string_view layer, std::string_view block, PlanePoint at,
                        std::string_view symbolScale, std::optional<long double> rotation) {
    x_.clear();
    AppendFixed2(x_, at.x);
    y_.clear();
    AppendFixed2(y_, at.y);
    out_.Pair(" 0", "INSERT");
    out_.Pair(" 8", layer);
    out_.Pair(" 2", block);
    out_.Pair(" 10", x_);
    out_.Pair(" 20", y_);
    out_.Pair(" 41", symbolScale);
    out_.Pair(" 42", symbolScale);
    out_.Pair(" 50", rotation ? FormatFixed(*rotation, 1) : std::string("0"));
}

void DxfDrawing::Point(std::string_view layer, PlanePoint at) {
    x_.clear();
    AppendFixed2(x_, at.x);
    y_.clear();
    AppendFixed2(y_, at.y);
    out_.Pair(" 0", "POINT");
    out_.Pair(" 8", layer);
    out_.Pair(" 10", x_);
    out_.Pair(" 20", y_);
}

void DxfDrawing::Text(std::string_view layer, PlanePoint start, long double height,
                      std::string_view text, long double angle) {
    x_.clear();
    AppendFixed2(x_, start.x);
    y_.clear();
    AppendFixed2(y_, start.y);
    out_.Pair(" 0", "TEXT");
    out_.Pair(" 8", layer);
    out_.Pair(" 10", x_);
    out_.Pair(" 20", y_);
    out_.Pair(" 40", FormatFixed2(height));
    out_.Pair(" 1", text);
    out_.Pair(" 50", FormatFixed2(angle));
    out_.Pair(" 7", "STANDARD");
}

void DxfDrawing::Finish() {
    out_.Pair("0", "ENDSEC");
    out_.Pair("  0", "EOF");
}

}  // namespace zondar
