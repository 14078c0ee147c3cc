#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/counters.h"
#include "core/feature_code_cache.h"
#include "core/file_identity.h"
#include "core/job_result.h"
#include "core/measure_text.h"
#include "core/site_box.h"
#include "core/status_display.h"
#include "core/stop_request.h"
#include "core/tile_run.h"
#include "drawing/drawing_sink.h"
#include "ntf/record_reader.h"

namespace zondar {

class DxfWriter;
class DxfWriterBuffer;
class MergedDrawing;
class ScratchFile;
struct TileSelection;

// Runs translation jobs: each NTF tile becomes one DXF drawing. Everything a job changes
// belongs to the translator, so several translators may work side by side; the front end
// provides the display and the text metrics. Each tile is translated by a run of its own, whose
// state dies with it; the translator keeps across tiles only what is made to serve them all.
class Translator {
public:
    Translator(StatusDisplay& display, MeasureText& measure);
    ~Translator();

    // The job: checks its inputs, names each output and translates the files in order. output
    // is the DXF file of one input, or the folder that the drawings of several go into.
    // With `clip`, each drawing is cut to that box.
    JobResult RunTranslation(const std::vector<std::string>& ntfPaths, const std::string& output,
                             bool standard, const std::optional<SiteBox>& clip = std::nullopt);

    // The job of one drawing from several tiles: each tile translated as alone, their entities
    // in the order given after one prologue whose extents are the union of their squares. A
    // tile that fails is reported and left out; a tile given twice refuses the job.
    JobResult RunMerge(const std::vector<std::string>& ntfPaths, const std::string& output,
                       bool standard, const std::optional<SiteBox>& clip = std::nullopt);

    // The drawing of a site: the tiles of a selection (SelectTiles) merged in its order, cut to
    // the box when `clip`. The tiles it could not read are reported and counted as failed; a
    // selection without a tile is a failure that writes nothing.
    JobResult RunSite(const TileSelection& selection, const SiteBox& box, bool clip,
                      const std::string& output, bool standard);

    // Translates a tile held in memory into the text of its drawing, through the same reading
    // and writing as a file. False after a failure, which the display has been shown, with dxf
    // empty.
    bool TranslateText(std::string_view ntfText, bool standard, std::string& dxf);
    // The same for a tile that a source hands out in pieces.
    bool TranslateSource(ByteSource& ntfSource, bool standard, std::string& dxf);

    // Translates a tile into `drawing` alone, writing no file: the same calls that its DXF
    // drawing receives, for a preview. False after a failure, which the display has been shown.
    bool TranslateInto(const std::string& ntfPath, bool standard, DrawingSink& drawing);

    // The request that ends a job: checked before every file and every record. A file that is
    // stopped leaves no drawing of its own; the files before it keep theirs.
    void SetStopRequest(const StopRequest* stop) { stop_ = stop; }

    // Files that no output of this translator may replace, besides the inputs of the job.
    void ProtectInputs(const std::vector<std::string>& paths);

    // The records read and entities created of the tile translated last, whatever its outcome;
    // each tile counts from 0.
    const TranslationCounters& Counters() const { return lastTileCounts_; }

private:
    // The one way a tile is translated, whatever receives its drawing.
    TileOutcome TranslateTile(const TileRun& tile);
    // From the tile's section header to the end of its drawing.
    void TranslateRecords(RecordReader& reader, const TileRun& tile, TranslationCounters& counters);
    // The loop of a job over its tiles, each counted from 0, until the last or a stop; returns
    // how many translated. With showEachTile the display is told the count after every tile.
    int TranslateEach(const std::vector<std::string>& ntfPaths, bool showEachTile,
                      JobResult& result,
                      const std::function<TileOutcome(std::size_t tile)>& translate);
    TileOutcome TranslateToFile(const std::string& ntfPath, const std::string& dxfPath,
                                LayerNaming naming, const std::optional<SiteBox>& clip,
                                JobResult& result);
    TileOutcome MergeTile(const std::string& ntfPath, const std::string& output, LayerNaming naming,
                          const std::optional<SiteBox>& clip, ScratchFile& scratch,
                          DxfWriter& tileOut, MergedDrawing& merged, JobResult& result);
    void WriteMerged(DxfWriter& out, ScratchFile& scratch, const MergedDrawing& merged,
                     LayerNaming naming);

    static LayerNaming NamingOf(bool standard) {
        return standard ? LayerNaming::Standard : LayerNaming::Descriptive;
    }
    bool JobChecked(const std::vector<std::string>& ntfPaths, const std::string& output,
                    JobResult& result);
    void StartJob(const std::vector<std::string>& ntfPaths);
    void EndJob();
    bool StopRequested() const { return stop_ != nullptr && stop_->Requested(); }
    // Shows a message and records it as a failure of the tile it concerns.
    void ReportFailure(JobResult& result, const std::string& ntfFileName,
                       const std::string& message);
    static void AddInputIdentities(const std::vector<std::string>& paths,
                                   std::map<FileIdentity, std::string>& identities);
    void RefuseOutputOverAnInput(const std::string& dxfFileName) const;
    bool TranslateHeld(std::optional<std::string_view> ntfText, ByteSource* ntfSource,
                       bool standard, std::string& dxf);

    StatusDisplay& display_;
    MeasureText& measure_;
    // The pieces tiles are read in, kept from tile to tile.
    ReadingBuffer tileReadingBuffer_;
    const StopRequest* stop_ = nullptr;
    TranslationCounters lastTileCounts_;

    // Made once and serving every tile: what each feature code becomes, and the buffer of the
    // writer of each tile's drawing in turn.
    FeatureCodeCache featureCodes_;
    std::unique_ptr<DxfWriterBuffer> tileWriterBuffer_;

    std::map<FileIdentity, std::string> jobInputs_;  // the inputs of the running job
    std::map<FileIdentity, std::string> protectedInputs_;
};

}  // namespace zondar
