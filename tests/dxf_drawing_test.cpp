// The release-12 drawing's own checks at its boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/drawing.h"
#include "dxf/dxf_writer.h"

namespace zondar {
namespace {

TEST(DxfDrawing, ALayerNameTooLongForAPolylineIsRefusedBeforeAnythingIsWritten) {
    DxfWriter out;
    out.OpenInMemory();
    DxfDrawing drawing(out);
    const std::vector<PlanePoint> vertices = {{530000.0, 180000.0}, {530001.0, 180001.0}};
    // The longest name a polyline takes is written whole.
    const std::string longest(40, 'L');
    // Forty characters is the most a polyline's layer name may have, so this name is written in
    // full.
    drawing.Polyline(longest, vertices);
    out.Close();
    // Lines end in CRLF. The name must appear both in the polyline's own layer group and in its
    // SEQEND.
    EXPECT_NE(out.Contents().find("\r\n8\r\n" + longest + "\r\n66\r\n"), std::string::npos);
    EXPECT_NE(out.Contents().find("SEQEND\r\n  8\r\n" + longest + "\r\n"), std::string::npos);

    DxfWriter refused;
    refused.OpenInMemory();
    DxfDrawing longer(refused);
    const std::string name(41, 'L');
    try {
        // Reaching ADD_FAILURE means the 41-character name went through instead of throwing
        // DxfWriteError.
        longer.Polyline(name, vertices);
        ADD_FAILURE() << "a layer name of 41 characters was written";
    } catch (const DxfWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Error writing DXF file (memory): the layer name " + name +
                                             " is longer than the 40 characters a polyline's "
                                             "layer may have");
    }
    refused.Close();
    // The refusal comes before any output, so the closed writer holds nothing at all.
    EXPECT_EQ(refused.Contents(), "");
}

}  // namespace
}  // namespace zondar
