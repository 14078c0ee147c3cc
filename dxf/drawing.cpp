#include "dxf/drawing.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "compat/std_compat.h"
#include "dxf/block_library.h"
#include "dxf/dxf_errors.h"
#include "dxf/dxf_writer.h"
#include "dxf/number_format.h"
#include "dxf/prologue.h"

namespace zondar {

// The group-code lines carry the leading blanks that each entity has always had (" 0", "  8",
// "8", "0"): readers do not mind, but the drawings of every earlier run would no longer compare
// equal byte for byte, so none of them may be "tidied".

namespace {

// Copies text whose length the compiler knows, so that the copy is a few moves.
template <std::size_t N>
char* Put(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

}  // namespace

// The " 10" and " 20" pairs of a point, formatted straight into the writer's buffer.
void DxfDrawing::Coordinates(PlanePoint at) {
    constexpr std::size_t kMost = 2 * (sizeof " 10\r\n" + kFixed2MaxSize + 2);
    char* const start = out_.Reserve(kMost);
    char* p = Put(start, " 10\r\n");
    p = WriteFixed2(p, at.x);
    p = Put(p, "\r\n 20\r\n");
    p = WriteFixed2(p, at.y);
    p = Put(p, "\r\n");
    out_.Commit(static_cast<std::size_t>(p - start));
}

void DxfDrawing::Begin(const DrawingExtents& extents, LayerNaming naming) {
    WriteHeaderAndTables(out_, extents, naming);
    out_.Raw(BlocksSection());
    out_.Pair(" 0", "SECTION");
    out_.Pair(" 2", "ENTITIES");
}

namespace {

// A coordinate as the drawing writes it, from a double or from whole hundredths.
char* WriteCoordinate(char* out, double value) { return WriteFixed2(out, value); }
char* WriteCoordinate(char* out, std::int64_t hundredths) {
    return WriteHundredths(out, hundredths);
}

template <typename Vertex>
void WritePolyline(DxfWriter& out_, std::string_view layer, std::span<const Vertex> vertices) {
    // The vertices differ only in their coordinates: each goes into the writer's buffer in one
    // piece, its coordinates formatted in place.
    // The text from one vertex's last coordinate to the next one's first is the same for every
    // vertex of the polyline: made once, it is copied in one move of fixed length, which the
    // room kept for the coordinates behind it absorbs. The layer name in it is copied the same
    // way into the polyline's first and last lines.
    constexpr std::string_view kEnd = "\r\n 30\r\n0.00\r\n";
    constexpr std::string_view kVertex = " 0\r\nVERTEX\r\n  8\r\n";
    constexpr std::size_t kJoint = 64;
    constexpr std::size_t kLongestLayer = kJoint - kVertex.size() - (sizeof "\r\n 10\r\n" - 1);
    const std::size_t jointSize =
        kEnd.size() + kVertex.size() + layer.size() + sizeof "\r\n 10\r\n" - 1;
    const std::size_t room =
        std::max(kJoint, jointSize + sizeof "\r\n 20\r\n" - 1 + 2 * kFixed2MaxSize);
    // Layer names come from the layer table or are eight characters: the longest has 20. One
    // longer would not fit the joint, so it is refused before anything of the polyline is
    // written.
    if (layer.size() > kLongestLayer) {
        throw DxfWriteError("Error writing DXF file " + out_.Path() + ": the layer name " +
                            std::string(layer) + " is longer than the " +
                            std::to_string(kLongestLayer) +
                            " characters a polyline's layer may have");
    }
    char joint[kEnd.size() + kJoint] = {};
    char* j = Put(joint, kEnd);
    j = Put(j, kVertex);
    const char* const layerCopy = j;  // followed by at least kLongestLayer bytes
    j = Put(j, layer);
    Put(j, "\r\n 10\r\n");

    char* const head = out_.Reserve(room);
    char* p = Put(head, " 0\r\nPOLYLINE\r\n8\r\n");
    std::memcpy(p, layerCopy, kLongestLayer);
    p = Put(p + layer.size(), "\r\n66\r\n   1\r\n10\r\n0.00\r\n20\r\n0.00\r\n30\r\n0.00\r\n");
    out_.Commit(static_cast<std::size_t>(p - head));

    const char* lead = joint + kEnd.size();  // the first vertex follows the polyline's head
    std::size_t leadSize = jointSize - kEnd.size();
    for (const Vertex& vertex : vertices) {
        char* const start = out_.Reserve(room);
        std::memcpy(start, lead, kJoint);
        p = WriteCoordinate(start + leadSize, vertex.x);
        p = Put(p, "\r\n 20\r\n");
        p = WriteCoordinate(p, vertex.y);
        out_.Commit(static_cast<std::size_t>(p - start));
        lead = joint;
        leadSize = jointSize;
    }

    char* const tail = out_.Reserve(room);
    p = vertices.empty() ? tail : Put(tail, kEnd);
    p = Put(p, " 0\r\nSEQEND\r\n  8\r\n");
    std::memcpy(p, layerCopy, kLongestLayer);
    p = Put(p + layer.size(), "\r\n");
    out_.Commit(static_cast<std::size_t>(p - tail));
}

}  // namespace

void DxfDrawing::Polyline(std::string_view layer, std::span<const PlanePoint> vertices) {
    WritePolyline(out_, layer, vertices);
}

void DxfDrawing::Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) {
    WritePolyline(out_, layer, vertices);
}

void DxfDrawing::Insert(std::string_view layer, std::string_view block, PlanePoint at,
                        double symbolScale, std::optional<long double> rotation) {
    out_.Pair(" 0", "INSERT");
    out_.Pair(" 8", layer);
    out_.Pair(" 2", block);
    Coordinates(at);
    out_.Pair(" 41", ScaleText(symbolScale));
    out_.Pair(" 42", ScaleText(symbolScale));
    out_.Pair(" 50", rotation ? FormatFixed(*rotation, 1) : std::string("0"));
}

// The scale in its shortest form, as the survey scale names it: "0.13", "0.25", "1". A tile has
// one scale, so its text is made once, not for every symbol.
std::string_view DxfDrawing::ScaleText(double symbolScale) {
    if (symbolScale != scale_ || scaleLength_ == 0) {
        scale_ = symbolScale;
        scaleLength_ = static_cast<std::size_t>(
            compat::to_chars(scaleText_, scaleText_ + sizeof scaleText_, symbolScale).ptr -
            scaleText_);
    }
    return {scaleText_, scaleLength_};
}

void DxfDrawing::Point(std::string_view layer, PlanePoint at) {
    out_.Pair(" 0", "POINT");
    out_.Pair(" 8", layer);
    Coordinates(at);
}

void DxfDrawing::Text(std::string_view layer, PlanePoint start, long double height,
                      std::string_view text, long double angle) {
    out_.Pair(" 0", "TEXT");
    out_.Pair(" 8", layer);
    Coordinates(start);
    out_.Pair(" 40", FormatFixed(height, 2));
    out_.Pair(" 1", text);
    out_.Pair(" 50", FormatFixed(angle, 2));
    out_.Pair(" 7", "STANDARD");
}

void DxfDrawing::Finish() {
    out_.Pair("0", "ENDSEC");
    out_.Pair("  0", "EOF");
}

}  // namespace zondar
