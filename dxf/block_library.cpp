/*
 * Writes the BLOCKS section from the shared block tables. Each row of BlockRows becomes a BLOCK
 * header, then its slice of BlockEntities, then ENDBLK. A polyline entity also writes its slice of
 * BlockVertices as VERTEX entities, closed by SEQEND. Every number is copied as the table's text,
 * with no formatting in between. BlocksSection renders the section once through an in-memory
 * writer and keeps the text for every later drawing.
 */
#include "dxf/block_library.h"

#include <cstdio>
#include <string_view>

#include "dxf/block_geometry.h"

namespace zondar {

namespace {

// Integers of the BLOCKS section are right-justified in six characters ("    64").
void IntegerPair(DxfWriter& out, std::string_view code, int value) {
    // Sixteen characters hold the text of any int. The width of six pads short values on the left:
    // 64 becomes "    64" and 1 becomes "     1".
    char text[16];
    std::snprintf(text, sizeof text, "%6d", value);
    out.Pair(code, text);
}

// Every entity starts with its name and the layer "0".
void EntityStart(DxfWriter& out, std::string_view name) {
    out.Pair("  0", name);
    out.Pair("  8", "0");
}

// Every block point lies in the plane Z = 0.
void Point(DxfWriter& out, std::string_view xCode, std::string_view x, std::string_view yCode,
           std::string_view y, std::string_view zCode) {
    out.Pair(xCode, x);
    out.Pair(yCode, y);
    out.Pair(zCode, "0.0");
}

// An empty bulge or tangent text means the vertex has none, so its pair is left out. A curve-fit
// vertex carries the flag value 2 in group 70.
void WriteVertex(DxfWriter& out, const BlockVertex& vertex) {
    EntityStart(out, "VERTEX");
    Point(out, " 10", vertex.x, " 20", vertex.y, " 30");
    if (!vertex.bulge.empty()) out.Pair(" 42", vertex.bulge);
    if (vertex.curveFit) IntegerPair(out, " 70", 2);
    if (!vertex.tangent.empty()) out.Pair(" 50", vertex.tangent);
}

// The numbers are texts written as they stand. A LINE uses n[0..3] as its start and end. An ARC
// uses n[0], n[1] as its centre, n[2] as its radius and n[3], n[4] as its start and end angles. A
// CIRCLE uses only the centre and radius.
void WriteEntity(DxfWriter& out, const BlockEntityRow& entity) {
    const auto& n = entity.numbers;
    switch (entity.kind) {
        case BlockEntityKind::kLine:
            EntityStart(out, "LINE");
            Point(out, " 10", n[0], " 20", n[1], " 30");
            Point(out, " 11", n[2], " 21", n[3], " 31");
            return;
        case BlockEntityKind::kArc:
            EntityStart(out, "ARC");
            Point(out, " 10", n[0], " 20", n[1], " 30");
            out.Pair(" 40", n[2]);
            out.Pair(" 50", n[3]);
            out.Pair(" 51", n[4]);
            return;
        case BlockEntityKind::kCircle:
            EntityStart(out, "CIRCLE");
            Point(out, " 10", n[0], " 20", n[1], " 30");
            out.Pair(" 40", n[2]);
            return;
        case BlockEntityKind::kPolyline: {
            EntityStart(out, "POLYLINE");
            // Group 66 set to 1 says that vertices follow, up to SEQEND. The polyline's own point
            // is the origin.
            IntegerPair(out, " 66", 1);
            Point(out, " 10", "0.0", " 20", "0.0", " 30");
            // A flags value of 0 is omitted. The end width is written only together with a start
            // width, because both depend on the start width text not being empty.
            if (entity.flags != 0) IntegerPair(out, " 70", entity.flags);
            if (!entity.startWidth.empty()) {
                out.Pair(" 40", entity.startWidth);
                out.Pair(" 41", entity.endWidth);
            }
            for (const BlockVertex& vertex :
                 BlockVertices().subspan(entity.firstVertex, entity.vertexCount)) {
                WriteVertex(out, vertex);
            }
            EntityStart(out, "SEQEND");
            return;
        }
    }
}

}  // namespace

// Each block is flagged 64 and based at the origin. Its name is written twice, in group 2 and in
// group 3.
void WriteBlocks(DxfWriter& out) {
    out.Pair("  0", "SECTION");
    out.Pair("  2", "BLOCKS");
    for (const BlockRow& block : BlockRows()) {
        out.Pair("  0", "BLOCK");
        out.Pair("  8", "0");
        out.Pair("  2", block.name);
        IntegerPair(out, " 70", 64);
        Point(out, " 10", "0.0", " 20", "0.0", " 30");
        out.Pair("  3", block.name);
        for (const BlockEntityRow& entity :
             BlockEntities().subspan(block.firstEntity, block.entityCount)) {
            WriteEntity(out, entity);
        }
        out.Pair("  0", "ENDBLK");
        out.Pair("  8", "0");
    }
    out.Pair("  0", "ENDSEC");
}

const std::string& BlocksSection() {
    // The lambda runs on the first call only. Every later call returns the same string.
    static const std::string text = [] {
        DxfWriter memory;
        memory.OpenInMemory();
        WriteBlocks(memory);
        // Close must come before Contents. Until the flush inside Close, the last lines are still
        // in the buffer and not yet in the string.
        memory.Close();
        return memory.Contents();
    }();
    return text;
}

}  // namespace zondar
