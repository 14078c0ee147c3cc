#include "core/translator.h"

#include <exception>
#include <new>

#include "core/clipped_drawing.h"
#include "core/errors.h"
#include "core/output_naming.h"
#include "core/tile_extents.h"
#include "dxf/drawing.h"
#include "dxf/dxf_errors.h"
#include "dxf/dxf_writer.h"
#include "ntf/ntf_errors.h"
#include "ntf/record_reader.h"
#include "ntf/section_header.h"

namespace zondar {

namespace {

LayerNaming NamingOf(bool standard) {
    return standard ? LayerNaming::Standard : LayerNaming::Descriptive;
}

}  // namespace

Translator::Translator(StatusDisplay& display, MeasureText& measure)
    : display_(display), interpreter_(display, measure, counters_) {}

void Translator::ProtectInputs(const std::vector<std::string>& paths) {
    protectedInputs_.clear();
    AddInputIdentities(paths, protectedInputs_);
}

void Translator::AddInputIdentities(const std::vector<std::string>& paths,
                                    std::map<FileIdentity, std::string>& identities) {
    for (const std::string& path : paths) {
        if (const std::optional<FileIdentity> identity = IdentityOf(path)) {
            identities.emplace(*identity, path);
        }
    }
}

// Creating the output empties it: an output that is one of the inputs, under whatever name,
// would destroy the tile before it is read. The inputs are looked up by identity, once a job,
// so a batch of thousands of tiles costs one look-up a file.
void Translator::RefuseOutputOverAnInput(const std::string& dxfFileName) const {
    const std::optional<FileIdentity> output = IdentityOf(dxfFileName);
    if (!output) return;
    for (const std::map<FileIdentity, std::string>* inputs : {&jobInputs_, &protectedInputs_}) {
        const auto input = inputs->find(*output);
        if (input != inputs->end()) {
            throw TranslationRefused("DXF file " + dxfFileName + " is the Land-Line file " +
                                     input->second +
                                     "; choose another DXF file so the input is not overwritten");
        }
    }
}

void Translator::ReportFailure(JobResult& result, const std::string& ntfFileName,
                               const std::string& message) {
    result.Failures.push_back({ntfFileName, message});
    display_.ShowFileError(ntfFileName, message);
}

// The checks of every job, before anything starts; false when one fails, which is reported.
bool Translator::JobChecked(const std::vector<std::string>& ntfPaths, const std::string& output,
                            JobResult& result) {
    display_.HideComplete();
    if (ntfPaths.empty()) {
        ReportFailure(result, "", "Land-Line file(s) not selected!");
        return false;
    }
    if (output.empty()) {
        ReportFailure(result, "", "DXF file not selected!");
        return false;
    }
    return true;
}

void Translator::StartJob(const std::vector<std::string>& ntfPaths) {
    // The counters belong to one job: nothing of an earlier job shows in this one.
    counters_ = {};
    jobInputs_.clear();
    AddInputIdentities(ntfPaths, jobInputs_);
    display_.SetSelectionEnabled(false);
    display_.SetFilesTranslated(0);
    display_.PumpMessages();
}

void Translator::EndJob() {
    display_.SetSelectionEnabled(true);
    display_.PumpMessages();
    jobInputs_.clear();
}

JobResult Translator::RunTranslation(const std::vector<std::string>& ntfPaths,
                                     const std::string& output, bool standard,
                                     const std::optional<SiteBox>& clip) {
    JobResult result;
    if (!JobChecked(ntfPaths, output, result)) return result;
    StartJob(ntfPaths);

    const std::vector<std::string> outputs = JobOutputPaths(ntfPaths, output);
    result.FilesAttempted = static_cast<int>(ntfPaths.size());
    for (std::size_t i = 0; i < ntfPaths.size(); ++i) {
        if (StopRequested()) {
            result.Stopped = true;
            break;
        }
        display_.SetRecordsRead(0);
        display_.SetEntitiesCreated(0);
        const TileOutcome outcome =
            TranslateToFile(ntfPaths[i], outputs[i], NamingOf(standard), clip, result);
        if (outcome == TileOutcome::Translated) ++result.FilesTranslated;
        if (outcome == TileOutcome::Stopped) result.Stopped = true;
        // Each file of a batch counts from 0; a single file's counts stay on show.
        if (ntfPaths.size() > 1) {
            counters_.RecordsRead = 0;
            counters_.EntitiesCreated = 0;
            display_.SetFilesTranslated(result.FilesTranslated);
            display_.PumpMessages();
        }
    }
    display_.ShowComplete();
    display_.SetProgress(0);
    if (ntfPaths.size() == 1) display_.SetFilesTranslated(result.FilesTranslated);
    EndJob();
    return result;
}

// A tile's own drawing, written through a temporary file that takes the drawing's name only
// once it is whole.
TileOutcome Translator::TranslateToFile(const std::string& ntfPath, const std::string& dxfPath,
                                        LayerNaming naming, const std::optional<SiteBox>& clip,
                                        JobResult& result) {
    DxfWriter out;
    DxfDrawing drawing(out);
    const TileRun tile{.NtfFileName = ntfPath,
                       .DxfFileName = dxfPath,
                       .Drawing = drawing,
                       .Output = &out,
                       .OpenOutput = [&] { out.Create(dxfPath); },
                       .Naming = naming,
                       .Clip = clip,
                       .Outcome = result};
    return TranslateTile(tile);
}

bool Translator::TranslateText(std::string_view ntfText, bool standard, std::string& dxf) {
    return TranslateHeld(ntfText, nullptr, standard, dxf);
}

bool Translator::TranslateSource(ByteSource& ntfSource, bool standard, std::string& dxf) {
    return TranslateHeld(std::nullopt, &ntfSource, standard, dxf);
}

bool Translator::TranslateHeld(std::optional<std::string_view> ntfText, ByteSource* ntfSource,
                               bool standard, std::string& dxf) {
    counters_ = {};
    JobResult result;
    DxfWriter out;
    DxfDrawing drawing(out);
    const TileRun tile{.NtfFileName = "(memory)",
                       .NtfText = ntfText,
                       .NtfSource = ntfSource,
                       .Drawing = drawing,
                       .Output = &out,
                       .OpenOutput = [&] { out.OpenInMemory(); },
                       .Naming = NamingOf(standard),
                       .Outcome = result};
    if (TranslateTile(tile) != TileOutcome::Translated) return false;
    dxf = out.Contents();
    return true;
}

bool Translator::TranslateInto(const std::string& ntfPath, bool standard, DrawingSink& drawing) {
    counters_ = {};
    JobResult result;
    const TileRun tile{.NtfFileName = ntfPath,
                       .Drawing = drawing,
                       .Naming = NamingOf(standard),
                       .Outcome = result};
    return TranslateTile(tile) == TileOutcome::Translated;
}

TileOutcome Translator::TranslateTile(const TileRun& tile) {
    RecordReader reader(tileReadingBuffer_);
    TileOutcome outcome = TileOutcome::Failed;
    counters_.EntityTick = 0;
    try {
        if (!tile.DxfFileName.empty()) RefuseOutputOverAnInput(tile.DxfFileName);
        const bool held = tile.NtfText || tile.NtfSource != nullptr;
        if (tile.NtfText) {
            reader.LoadText(*tile.NtfText);
        } else if (tile.NtfSource != nullptr) {
            reader.LoadSource(*tile.NtfSource);
        } else {
            // The window's Stop is heard during a long read too.
            reader.LoadFile(tile.NtfFileName, [this] {
                display_.PumpMessages();
                if (StopRequested()) throw TranslationStopped();
            });
        }
        if (tile.OpenOutput) tile.OpenOutput();
        if (!held) {
            display_.ShowTranslating(tile.NtfFileName);
            display_.PumpMessages();
        }
        TranslateRecords(reader, tile);
        // The drawing takes its name only once it is whole.
        if (tile.Output != nullptr) tile.Output->Close();
        outcome = TileOutcome::Translated;
    } catch (const TranslationStopped&) {
        // A stop is no failure to report: the file just leaves no drawing.
        outcome = TileOutcome::Stopped;
    } catch (const NtfFormatError& e) {
        ReportFailure(tile.Outcome, tile.NtfFileName,
                      ReadingErrorMessage(e, reader.LineIndex() + 1));
    } catch (const NtfReadError& e) {
        ReportFailure(tile.Outcome, tile.NtfFileName, e.what());
    } catch (const DxfCreateError& e) {
        // A wait for a pipe that a stop interrupted is no failure to report.
        if (StopRequested()) {
            outcome = TileOutcome::Stopped;
        } else {
            ReportFailure(tile.Outcome, tile.NtfFileName, e.what());
        }
    } catch (const DxfWriteError& e) {
        ReportFailure(tile.Outcome, tile.NtfFileName, e.what());
    } catch (const TranslationRefused& e) {
        ReportFailure(tile.Outcome, tile.NtfFileName, e.what());
    } catch (const MissingSectionHeader& e) {
        ReportFailure(tile.Outcome, tile.NtfFileName, e.what());
    } catch (const std::bad_alloc&) {
        ReportFailure(tile.Outcome, tile.NtfFileName,
                      "not enough memory to translate " + tile.NtfFileName);
    } catch (const std::exception& e) {
        ReportFailure(tile.Outcome, tile.NtfFileName,
                      "Error translating " + tile.NtfFileName + ": " + e.what());
    }
    // Between tenths the counters pace the display; at the end of a tile it shows its totals.
    display_.SetRecordsRead(counters_.RecordsRead);
    display_.SetEntitiesCreated(counters_.EntitiesCreated);
    // A file that failed or was stopped leaves no drawing of its own: what was written is
    // discarded, and a drawing that was there before stays as it was.
    if (tile.Output != nullptr) tile.Output->Abandon();
    return outcome;
}

void Translator::TranslateRecords(RecordReader& reader, const TileRun& tile) {
    display_.SetProgressRange(static_cast<int>(reader.LineCount()));
    display_.PumpMessages();
    std::string_view record;
    if (!reader.FindSectionHeader(record)) throw MissingSectionHeader(tile.NtfFileName);
    const SectionHeader header = ReadSectionHeader(record);
    const TileSquare square = TileSquareOf(header);
    std::optional<ClippedDrawing> clipped;
    if (tile.Clip) clipped.emplace(tile.Drawing, *tile.Clip);
    DrawingSink& drawing = clipped ? *clipped : tile.Drawing;
    drawing.Begin(square.Extents, tile.Naming);
    interpreter_.BeginTile(header, square.SymbolScale, tile.Naming, drawing);
    bool mendedLayerNameNoted = false;
    while (reader.NextRecord(record)) {
        if (StopRequested()) throw TranslationStopped();
        interpreter_.InterpretRecord(record);
        if (interpreter_.TakeMendedLayerName() && !mendedLayerNameNoted) {
            mendedLayerNameNoted = true;
            tile.Outcome.Warnings.push_back(
                {tile.NtfFileName, "the feature ending at line " +
                                       std::to_string(reader.LineIndex() + 1) +
                                       " has a feature code with characters that no layer "
                                       "name may hold; each is written as \"_\""});
        }
        display_.SetProgress(reader.LineIndex());
        display_.PumpMessages();
    }
    drawing.Finish();
}

}  // namespace zondar
