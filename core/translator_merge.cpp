// The job of one drawing from several tiles. The header comes first but needs every tile's
// square, so the tiles' entities are set aside in a scratch file beside the drawing and the
// drawing is written once all are known, through a temporary file renamed when it is whole.
#include <cassert>
#include <cstdint>
#include <new>

#include "core/errors.h"
#include "core/merged_drawing.h"
#include "core/repeated_tiles.h"
#include "core/translator.h"
#include "dxf/drawing.h"
#include "dxf/dxf_writer.h"
#include "dxf/scratch_file.h"

namespace zondar {

JobResult Translator::RunMerge(const std::vector<std::string>& ntfPaths, const std::string& output,
                               bool standard, const std::optional<SiteBox>& clip) {
    JobResult result;
    if (!JobChecked(ntfPaths, output, result)) return result;
    // Refused before anything is written: the tile would be in the drawing twice.
    if (const std::optional<RepeatedTile> repeated = FindRepeatedTile(ntfPaths)) {
        ReportFailure(result, repeated->Again, RepeatedTileMessage(*repeated));
        return result;
    }
    StartJob(ntfPaths);
    result.FilesAttempted = static_cast<int>(ntfPaths.size());
    const LayerNaming naming = NamingOf(standard);

    DxfWriter out;
    // A wait for another writer of the drawing hears the window's Stop and a signal's.
    out.SetWaitCheck([this] {
        display_.PumpMessages();
        if (StopRequested()) throw TranslationStopped();
    });
    ScratchFile scratch;
    // Each tile's entities go through one writer into the scratch file.
    DxfWriter tileOut(*tileWriterBuffer_);
    DxfDrawing entities(tileOut);
    MergedDrawing merged(entities);
    try {
        RefuseOutputOverAnInput(output);
        out.Create(output);
        scratch.Open(output);
        const int kept = TranslateEach(ntfPaths, true, result, [&](std::size_t i) {
            return MergeTile(ntfPaths[i], output, naming, clip, scratch, tileOut, merged, result);
        });
        // Without a tile that translated there is no drawing, and an earlier one stays.
        if (!result.Stopped && kept > 0) {
            WriteMerged(out, scratch, merged, naming);
            result.FilesTranslated = kept;
        }
    } catch (const TranslationStopped&) {
        result.Stopped = true;
    } catch (const ShownError& e) {
        // The drawing's own failures (its creation, the scratch file) concern no one tile; a
        // wait for a pipe that a stop interrupted is none.
        if (StopRequested()) {
            result.Stopped = true;
        } else {
            ReportFailure(result, "", e.what());
        }
    } catch (const std::bad_alloc&) {
        ReportFailure(result, "", "Error writing DXF file " + output + ": not enough memory");
    } catch (...) {
        // A fault of ours, told in our words: the library's own text means nothing to a user.
        ReportFailure(result, "",
                      "Error writing DXF file " + output + ": an unexpected internal failure");
    }
    out.Abandon();
    display_.ShowComplete();
    display_.SetProgress(0);
    display_.SetFilesTranslated(result.FilesTranslated);
    EndJob();
    return result;
}

// One tile, translated as alone into the scratch file; a tile that fails or is stopped leaves
// nothing there, and its square is not counted.
TileOutcome Translator::MergeTile(const std::string& ntfPath, const std::string& output,
                                  LayerNaming naming, const std::optional<SiteBox>& clip,
                                  ScratchFile& scratch, DxfWriter& tileOut, MergedDrawing& merged,
                                  JobResult& result) {
    const std::uint64_t start = scratch.Size();
    const TileRun tile{.NtfFileName = ntfPath,
                       .Drawing = merged,
                       .Output = &tileOut,
                       .OpenOutput = [&] { tileOut.Attach(scratch.Descriptor(), output); },
                       .Naming = naming,
                       .Clip = clip,
                       .Outcome = result};
    const TileOutcome outcome = TranslateTile(tile);
    if (outcome == TileOutcome::Translated) {
        merged.KeepTile();
    } else {
        merged.DropTile();
        scratch.Truncate(start);
    }
    return outcome;
}

// The prologue with the union of the squares, the entities of every tile kept, the end.
void Translator::WriteMerged(DxfWriter& out, ScratchFile& scratch, const MergedDrawing& merged,
                             LayerNaming naming) {
    DxfDrawing drawing(out);
    // Every tile kept had a section header, and so a square.
    assert(merged.Extents());
    drawing.Begin(*merged.Extents(), naming);
    scratch.CopyTo(out, [this] {
        if (StopRequested()) throw TranslationStopped();
        display_.PumpMessages();
    });
    drawing.Finish();
    out.Close();
}

}  // namespace zondar
