/*
 * Turns NTF records, one line at a time, into drawing entities. Records of types 11, 12, 15 and 23
 * fill the shared FeatureState with a name, its position, a point's rotation and code, or a code
 * alone. A type 21 geometry record completes the feature, writing a polyline, a text, a symbol
 * insert or a point, and then clears its code, vertices and rotation. Coordinates go in whole
 * hundredths when the grid allows and the record has fixed columns, and through doubles otherwise.
 */
#include "core/record_interpreter.h"

#include <cmath>

#include "core/text_placement.h"
#include "ntf/ntf_errors.h"
#include "ntf/ntf_fields.h"

namespace zondar {

// X = origin + multiplier × field, each step taken to a double.
inline PlanePoint RecordInterpreter::Convert(std::string_view xField,
                                             std::string_view yField) const {
    const double x = ReadCoordinate(xField);
    const double y = ReadCoordinate(yField);
    const double xProduct = static_cast<double>(header_.XYMult * x);
    const double yProduct = static_cast<double>(header_.XYMult * y);
    const PlanePoint point{static_cast<double>(header_.XOrigin + xProduct),
                           static_cast<double>(header_.YOrigin + yProduct)};
    // A header origin or multiplier far beyond any real one overflows the double, which would
    // go out as "INF": no CAD reader takes that, so the file fails here instead.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        throw NtfFormatError("coordinate beyond the range of a double");
    }
    return point;
}

void RecordInterpreter::ReadNameRecord(std::string_view record) {
    feature_.TextPending = true;
    // Columns 13–14 give the name's length and the name starts at column 15, so a length of 5
    // takes columns 15–19.
    const int length = ReadInteger(Field(record, 13, 14));
    feature_.FeatureCode = Field(record, 9, 12);
    std::string_view text = length > 0 ? Field(record, 15, 14 + length) : std::string_view{};
    // A length that runs into the record's end mark would make the mark part of the name.
    if (record.ends_with("0%")) {
        const std::size_t markStart = record.size() - 2;
        if (markStart < 14)
            text = {};
        else if (14 + text.size() > markStart)
            text = text.substr(0, markStart - 14);
    }
    feature_.TextString = text;
}

void RecordInterpreter::ReadNamePositionRecord(std::string_view record) {
    // Height and angle carry one implied decimal, so "025" is read as 2.5.
    feature_.TextHeight = ReadNumber(Field(record, 7, 9)) / 10;
    feature_.TextAngle = ReadNumber(Field(record, 11, 14)) / 10;
    feature_.TextPosition = ReadInteger(Field(record, 10, 10));
}

void RecordInterpreter::ReadPointRecord(std::string_view record) {
    // Reset first, so that a point without "OR" in columns 9–10 does not take an earlier point's
    // rotation.
    feature_.Rotation.reset();
    if (Field(record, 9, 10) == "OR") feature_.Rotation = ReadNumber(Field(record, 13, 16)) / 10;
    feature_.FeatureCode = Field(record, 17, 20);
}

const FeatureCodeCache::Entry& RecordInterpreter::CodeOfFeature() {
    return codes_.Of(feature_.FeatureCode, naming_);
}

const std::string& RecordInterpreter::LayerName(const FeatureCodeCache::Entry& code) {
    // The flag is only ever set here, so any mended code that reaches an entity raises it.
    if (code.mended) mendedLayerName_ = true;
    return code.layer;
}

bool RecordInterpreter::ReadLineInHundredths(std::string_view record, int pairs) {
    lineInHundredths_.clear();
    // The loop steps 13, 26, …: pair 1's x lies at indexes 13–18 (columns 14–19) and its y at
    // 19–24. One field that is not six plain digits sends the whole record the way of doubles.
    for (std::size_t at = 13; at <= 13 * static_cast<std::size_t>(pairs); at += 13) {
        HundredthsPoint point;
        if (!grid_.Convert(std::string_view(record.data() + at, 6),
                           std::string_view(record.data() + at + 6, 6), point)) {
            return false;
        }
        lineInHundredths_.push_back(point);
    }
    return true;
}

void RecordInterpreter::ReadGeometryRecord(std::string_view record) {
    // Column 9 tells a line ("2") from a point ("1"); columns 10–13 give the number of coordinate
    // pairs.
    const std::string_view kind = Field(record, 9, 9);
    const int pairs = ReadInteger(Field(record, 10, 13));
    if (kind == "2") {
        // Pair k holds its two six-column fields from column 13k + 1 on; a record long enough
        // for all of them is read without measuring each field.
        const bool fixedColumns =
            pairs >= 1 && record.size() >= 12 + 13 * static_cast<std::size_t>(pairs);
        // With 2 pairs the record needs 38 characters, as pair 2's y field ends at index 37; the
        // hundredths path also needs a usable grid and plain digits in every field.
        if (fixedColumns && grid_.Usable() && ReadLineInHundredths(record, pairs)) {
            drawing_.Polyline(LayerName(CodeOfFeature()), lineInHundredths_);
        } else {
            if (fixedColumns) {
                for (std::size_t at = 13; at <= 13 * static_cast<std::size_t>(pairs); at += 13) {
                    feature_.VertexList.push_back(
                        Convert(std::string_view(record.data() + at, 6),
                                std::string_view(record.data() + at + 6, 6)));
                }
            } else {
                // A short record is read field by field: pair k starts at column 27 + 13(k − 2),
                // so pair 2 starts at 27 and pair 3 at 40.
                feature_.VertexList.push_back(
                    Convert(Field(record, 14, 19), Field(record, 20, 25)));
                for (int k = 2; k <= pairs; ++k) {
                    const int first = 27 + 13 * (k - 2);
                    feature_.VertexList.push_back(Convert(Field(record, first, first + 5),
                                                          Field(record, first + 6, first + 11)));
                }
            }
            drawing_.Polyline(LayerName(CodeOfFeature()), feature_.VertexList);
        }
        counters_.CountEntity(display_);
    } else if (kind == "1") {
        feature_.Point = Convert(Field(record, 14, 19), Field(record, 20, 25));
        const FeatureCodeCache::Entry& code = CodeOfFeature();
        if (feature_.TextPending) {
            // A pending name becomes a text at the start PlaceText works out from the feature and
            // the measured text, and the point then inserts no symbol.
            const PlanePoint start = PlaceText(feature_, measure_);
            drawing_.Text(LayerName(code), start, feature_.TextHeight, feature_.TextString,
                          feature_.TextAngle);
            feature_.TextPending = false;
        } else {
            const std::string_view block = code.block;
            // A code without a symbol would make an insertion of a nameless block, which CAD
            // readers reject; the point still appears, on its layer.
            if (block.empty())
                drawing_.Point(LayerName(code), feature_.Point);
            else
                drawing_.Insert(LayerName(code), block, feature_.Point, symbolScale_,
                                feature_.Rotation);
        }
        counters_.CountEntity(display_);
    }
    // The text fields stay; only a name record sets TextPending again.
    feature_.VertexList.clear();
    feature_.FeatureCode.clear();
    feature_.Rotation.reset();
}

void RecordInterpreter::InterpretRecord(std::string_view record) {
    // Every record is counted, including those of types the chain below ignores.
    counters_.CountRecord(display_);
    const std::string_view type = Field(record, 1, 2);
    if (type == "11")
        ReadNameRecord(record);
    else if (type == "12")
        ReadNamePositionRecord(record);
    else if (type == "15")
        ReadPointRecord(record);
    else if (type == "23")
        feature_.FeatureCode = Field(record, 17, 20);
    else if (type == "21")
        ReadGeometryRecord(record);
}

}  // namespace zondar
