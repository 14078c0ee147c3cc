#include "core/record_interpreter.h"

#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/ntf_fields.h"
#include "dxf/entity_writers.h"
#include "dxf/number_format.h"

namespace zondar {

namespace {

// X = origin + multiplier × field, each step taken to a double.
void ConvertValues(const TranslationState& state, std::string_view xField, std::string_view yField,
                   double& xValue, double& yValue) {
    const double x = ReadCoordinate(xField);
    const double y = ReadCoordinate(yField);
    const double xProduct = static_cast<double>(state.XYMult * x);
    const double yProduct = static_cast<double>(state.XYMult * y);
    xValue = static_cast<double>(state.XOrigin + xProduct);
    yValue = static_cast<double>(state.YOrigin + yProduct);
    // A header origin or multiplier far beyond any real one overflows the double, which would
    // go out as "INF": no CAD reader takes that, so the file fails here instead.
    if (!std::isfinite(xValue) || !std::isfinite(yValue)) {
        throw NtfFormatError("coordinate beyond the range of a double");
    }
}

// The same, written as "0.00".
void ConvertPair(const TranslationState& state, std::string_view xField, std::string_view yField,
                 std::string& pointX, std::string& pointY) {
    double xValue, yValue;
    ConvertValues(state, xField, yField, xValue, yValue);
    pointX.clear();
    AppendFixed2(pointX, xValue);
    pointY.clear();
    AppendFixed2(pointY, yValue);
}

void AppendConverted(TranslationState& state, std::string_view xField, std::string_view yField) {
    double xValue, yValue;
    ConvertValues(state, xField, yField, xValue, yValue);
    state.VertexList.AppendValues(xValue, yValue);
}

void ReadNameRecord(TranslationState& state, std::string_view record) {
    state.TextPending = true;
    const int length = ReadInteger(Field(record, 13, 14));
    state.FeatureCode = Field(record, 9, 12);
    state.TextString = length > 0 ? Field(record, 15, 14 + length) : std::string_view{};
}

void ReadNamePositionRecord(TranslationState& state, std::string_view record) {
    state.TextHeight = ReadNumber(Field(record, 7, 9)) / 10;
    state.TextAngle = ReadNumber(Field(record, 11, 14)) / 10;
    state.TextPosition = ReadInteger(Field(record, 10, 10));
}

void ReadPointRecord(TranslationState& state, std::string_view record) {
    state.Rotation = "0";
    if (Field(record, 9, 10) == "OR") {
        state.Rotation = FormatFixed(ReadNumber(Field(record, 13, 16)) / 10, 1);
    }
    state.FeatureCode = Field(record, 17, 20);
}

void ReadLineRecord(TranslationState& state, std::string_view record) {
    state.FeatureCode = Field(record, 17, 20);
}

void ReadGeometryRecord(TranslationState& state, StatusDisplay& display, MeasureText& measure,
                        std::string_view record) {
    const std::string_view kind = Field(record, 9, 9);
    const int pairs = ReadInteger(Field(record, 10, 13));
    if (kind == "2") {
        AppendConverted(state, Field(record, 14, 19), Field(record, 20, 25));
        for (int k = 2; k <= pairs; ++k) {
            const int first = 27 + 13 * (k - 2);
            AppendConverted(state, Field(record, first, first + 5),
                            Field(record, first + 6, first + 11));
        }
        // The point of a line feature is its last vertex.
        const std::size_t last = state.VertexList.size() - 1;
        state.PointX = state.VertexList.X(last);
        state.PointY = state.VertexList.Y(last);
        WritePolyline(state, display);
    } else if (kind == "1") {
        ConvertPair(state, Field(record, 14, 19), Field(record, 20, 25), state.PointX,
                    state.PointY);
        if (state.TextPending) {
            WriteText(state, display, measure);
            state.TextPending = false;
        } else {
            SelectBlockName(state);
            // A code without a symbol would make an insertion of a nameless block, which CAD
            // readers reject; the point still appears, on its layer.
            if (state.BlockName.empty())
                WritePoint(state, display);
            else
                WriteInsert(state, display);
        }
    }
    state.VertexList.clear();
    state.FeatureCode.clear();
    state.Rotation = "0";
}

}  // namespace

void InterpretRecord(TranslationState& state, StatusDisplay& display, MeasureText& measure) {
    ++state.RecordsRead;
    if (++state.RecordTick == 10) {
        display.SetRecordsRead(state.RecordsRead);
        display.PumpMessages();
        state.RecordTick = 0;
    }
    const std::string_view record = state.CurrentRecord;
    const std::string_view type = Field(record, 1, 2);
    if (type == "11")
        ReadNameRecord(state, record);
    else if (type == "12")
        ReadNamePositionRecord(state, record);
    else if (type == "15")
        ReadPointRecord(state, record);
    else if (type == "23")
        ReadLineRecord(state, record);
    else if (type == "21")
        ReadGeometryRecord(state, display, measure, record);
}

}  // namespace zondar
