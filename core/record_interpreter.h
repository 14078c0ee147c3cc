#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/counters.h"
#include "core/feature_code_cache.h"
#include "core/feature_state.h"
#include "core/grid_hundredths.h"
#include "core/measure_text.h"
#include "core/status_display.h"
#include "drawing/drawing_sink.h"
#include "ntf/section_header.h"

namespace zondar {

// Turns the logical records of one tile into features: name, name position, point and line
// records build the current feature; a geometry record completes it and hands it to the tile's
// drawing as a polyline, an insertion, a point or a text. Made by the tile's run for that tile
// alone, so that nothing of one tile can reach the next.
class RecordInterpreter {
public:
    // The features are placed by the tile's header and go to its drawing, counted in its
    // counters; what the codes become is looked up in the cache that serves every tile.
    RecordInterpreter(const SectionHeader& header, double symbolScale, LayerNaming naming,
                      DrawingSink& drawing, TranslationCounters& counters, StatusDisplay& display,
                      MeasureText& measure, FeatureCodeCache& codes)
        : display_(display),
          measure_(measure),
          counters_(counters),
          codes_(codes),
          header_(header),
          grid_(header),
          symbolScale_(symbolScale),
          naming_(naming),
          drawing_(drawing) {}
    RecordInterpreter(const RecordInterpreter&) = delete;
    RecordInterpreter& operator=(const RecordInterpreter&) = delete;

    void InterpretRecord(std::string_view record);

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

    const FeatureCodeCache::Entry& CodeOfFeature();
    const std::string& LayerName(const FeatureCodeCache::Entry& code);

    StatusDisplay& display_;
    MeasureText& measure_;
    TranslationCounters& counters_;
    FeatureCodeCache& codes_;
    const SectionHeader header_;
    const GridHundredths grid_;
    const double symbolScale_;
    const LayerNaming naming_;
    DrawingSink& drawing_;
    FeatureState feature_;
    std::vector<HundredthsPoint> lineInHundredths_;
    bool mendedLayerName_ = false;
};

}  // namespace zondar
