// The job of one drawing from several tiles. The header comes first but needs every tile's
// square, so the tiles' entities are set aside in a scratch file beside the drawing and the
// drawing is written once all are known, through a temporary file renamed when it is whole.
#include <cstdint>
#include <exception>

#include "core/errors.h"
#include "core/merged_drawing.h"
#include "core/repeated_tiles.h"
#include "core/translator.h"
#include "dxf/dxf_errors.h"
#include "dxf/scratch_file.h"

namespace zondar {

JobResult Translator::RunMerge(const std::vector<std::string>& ntfPaths, const std::string& output,
                               bool standard) {
    JobResult result;
    result_ = &result;
    if (!JobChecked(ntfPaths, output)) {
        result_ = nullptr;
        return result;
    }
    // Refused before anything is written: the tile would be in the drawing twice.
    if (const std::optional<RepeatedTile> repeated = FindRepeatedTile(ntfPaths)) {
        NtfFileName = repeated->Again;
        Report(RepeatedTileMessage(*repeated));
        result_ = nullptr;
        return result;
    }
    StartJob(ntfPaths, standard);
    result.FilesAttempted = static_cast<int>(ntfPaths.size());
    DxfFileName = output;

    DxfWriter out;
    ScratchFile scratch;
    MergedDrawing merged(drawing_);
    try {
        RefuseOutputOverAnInput();
        out.Create(output);
        scratch.Open(output);
        int kept = 0;
        for (const std::string& path : ntfPaths) {
            if (StopRequested()) {
                result.Stopped = true;
                break;
            }
            display_.SetRecordsRead(0);
            display_.SetEntitiesCreated(0);
            NtfFileName = path;
            if (MergeTile(scratch, merged)) ++kept;
            counters_.RecordsRead = 0;
            counters_.EntitiesCreated = 0;
            display_.SetFilesTranslated(kept);
            display_.PumpMessages();
            if (stopped_) {
                result.Stopped = true;
                break;
            }
        }
        NtfFileName.clear();
        // Without a tile that translated there is no drawing, and an earlier one stays.
        if (!result.Stopped && kept > 0) {
            WriteMerged(out, scratch, merged);
            result.FilesTranslated = kept;
        }
    } catch (const TranslationStopped&) {
        result.Stopped = true;
    } catch (const std::exception& e) {
        // The drawing's own failures (its creation, the scratch file) concern no one tile.
        NtfFileName.clear();
        Report(e.what());
    }
    out.Abandon();
    CloseTranslation();
    display_.ShowComplete();
    display_.SetProgress(0);
    display_.SetFilesTranslated(result.FilesTranslated);
    EndJob();
    return result;
}

// One tile, translated as alone into the scratch file; a tile that fails or is stopped leaves
// nothing there, and its square is not counted.
bool Translator::MergeTile(ScratchFile& scratch, MergedDrawing& merged) {
    stopped_ = false;
    mendedLayerNameShown_ = false;
    interpreter_.Reset();
    counters_.EntityTick = 0;
    const std::uint64_t start = scratch.Size();
    bool ok = false;
    try {
        // The window's Stop is heard during a long read too.
        reader_.LoadFile(NtfFileName, [this] {
            display_.PumpMessages();
            if (StopRequested()) throw TranslationStopped();
        });
        DxfOut.Attach(scratch.Descriptor(), DxfFileName);
        display_.ShowTranslating(NtfFileName);
        display_.PumpMessages();
        // The tile goes to the merged drawing for as long as it is translated.
        receiver_ = &merged;
        const bool translated = TranslateLoaded();
        receiver_ = &drawing_;
        if (translated) {
            // The tile's bytes are all in the scratch file once its writer is closed.
            DxfOut.Close();
            ok = true;
        }
    } catch (const TranslationStopped&) {
        stopped_ = true;
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    }
    CloseTranslation();
    if (ok) {
        merged.KeepTile();
        return true;
    }
    merged.DropTile();
    scratch.Truncate(start);
    return false;
}

// The prologue with the union of the squares, the entities of every tile kept, the end.
void Translator::WriteMerged(DxfWriter& out, ScratchFile& scratch, const MergedDrawing& merged) {
    DxfDrawing drawing(out);
    // Tiles without a section header leave only the end of a drawing, as each does alone.
    if (merged.Extents()) drawing.Begin(*merged.Extents(), naming_);
    scratch.CopyTo(out, [this] {
        if (StopRequested()) throw TranslationStopped();
        display_.PumpMessages();
    });
    drawing.Finish();
    out.Close();
}

}  // namespace zondar
