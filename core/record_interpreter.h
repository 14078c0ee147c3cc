#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/counters.h"
#include "core/feature_state.h"
#include "core/grid_hundredths.h"
#include "core/measure_text.h"
#include "core/status_display.h"
#include "drawing/drawing_sink.h"
#include "ntf/section_header.h"

namespace zondar {

// Turns the logical records of a tile into features: name, name position, point and line
// records build the current feature; a geometry record completes it and hands it to the
// drawing as a polyline, an insertion, a point or a text.
class RecordInterpreter {
public:
    RecordInterpreter(StatusDisplay& display, MeasureText& measure, TranslationCounters& counters)
        : display_(display), measure_(measure), counters_(counters) {}

    // Starts a tile: the features that follow are placed by its header and go to the drawing;
    // nothing of the feature an earlier tile was building is kept.
    void BeginTile(const SectionHeader& header, double symbolScale, LayerNaming naming,
                   DrawingSink& drawing);

    void InterpretRecord(std::string_view record);

    const FeatureState& Feature() const { return feature_; }

    // Whether a layer name was mended since the last call: its feature code held characters
    // that no layer name may hold.
    bool TakeMendedLayerName() { return std::exchange(mendedLayerName_, false); }

private:
    // Inline in the loop over a record's vertices, where a call cost a tenth of the work.
    [[gnu::always_inline]] PlanePoint Convert(std::string_view xField,
                                              std::string_view yField) const;
    void ReadNameRecord(std::string_view record);
    void ReadNamePositionRecord(std::string_view record);
    void ReadPointRecord(std::string_view record);
    void ReadGeometryRecord(std::string_view record);
    // The vertices of a line record whose fields all hold six plain digits, in hundredths;
    // false when one does not.
    bool ReadLineInHundredths(std::string_view record, int pairs);
    // What a feature code becomes in the drawing, worked out once per code and naming style.
    struct CodeEntry {
        std::string layer;
        bool mended = false;
        std::string_view block;
    };
    struct CodeHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view code) const {
            return std::hash<std::string_view>{}(code);
        }
    };

    const CodeEntry& CodeOfFeature();
    const std::string& LayerName(const CodeEntry& code);

    StatusDisplay& display_;
    MeasureText& measure_;
    TranslationCounters& counters_;
    SectionHeader header_;
    GridHundredths grid_{SectionHeader{}};
    std::vector<HundredthsPoint> lineInHundredths_;
    double symbolScale_ = 0;
    LayerNaming naming_ = LayerNaming::Standard;
    DrawingSink* drawing_ = nullptr;
    FeatureState feature_;
    std::unordered_map<std::string, CodeEntry, CodeHash, std::equal_to<>> codes_;
    bool mendedLayerName_ = false;
};

}  // namespace zondar
