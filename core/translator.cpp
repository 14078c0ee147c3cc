#include "core/translator.h"

#include <new>
#include <string>

#include "core/clipped_drawing.h"
#include "core/errors.h"
#include "core/output_naming.h"
#include "core/record_interpreter.h"
#include "core/tile_extents.h"
#include "dxf/drawing.h"
#include "dxf/dxf_writer.h"
#include "ntf/ntf_errors.h"
#include "ntf/record_reader.h"
#include "ntf/section_header.h"

namespace zondar {

namespace {

// What the user is told of a failure that no part of the translation expected (a fault of
// ours, which the tile only brought to light): the tile and how far it was read, in words of
// our own; the library's own text means nothing to a user.
std::string UnexpectedFailureMessage(const std::string& ntfFileName, int lineNumber) {
    return "Error translating " + ntfFileName + " at line " + std::to_string(lineNumber) +
           ": an unexpected internal failure; no drawing was written";
}

}  // namespace

Translator::Translator(StatusDisplay& display, MeasureText& measure)
    : display_(display),
      measure_(measure),
      tileWriterBuffer_(std::make_unique<DxfWriterBuffer>()) {}

Translator::~Translator() = default;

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
    // The counts of an earlier job's last tile do not show in this one.
    lastTileCounts_ = {};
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

int Translator::TranslateEach(const std::vector<std::string>& ntfPaths, bool showEachTile,
                              JobResult& result,
                              const std::function<TileOutcome(std::size_t tile)>& translate) {
    int translated = 0;
    for (std::size_t i = 0; i < ntfPaths.size(); ++i) {
        if (StopRequested()) {
            result.Stopped = true;
            break;
        }
        display_.SetRecordsRead(0);
        display_.SetEntitiesCreated(0);
        const TileOutcome outcome = translate(i);
        if (outcome == TileOutcome::Translated) ++translated;
        if (showEachTile) {
            display_.SetFilesTranslated(translated);
            display_.PumpMessages();
        }
        if (outcome == TileOutcome::Stopped) {
            result.Stopped = true;
            break;
        }
    }
    return translated;
}

JobResult Translator::RunTranslation(const std::vector<std::string>& ntfPaths,
                                     const std::string& output, bool standard,
                                     const std::optional<SiteBox>& clip) {
    JobResult result;
    if (!JobChecked(ntfPaths, output, result)) return result;
    StartJob(ntfPaths);

    const std::vector<std::string> outputs = JobOutputPaths(ntfPaths, output);
    result.FilesAttempted = static_cast<int>(ntfPaths.size());
    // A batch shows the files translated as it goes; a single file once it is done.
    const bool batch = ntfPaths.size() > 1;
    result.FilesTranslated = TranslateEach(ntfPaths, batch, result, [&](std::size_t i) {
        return TranslateToFile(ntfPaths[i], outputs[i], NamingOf(standard), clip, result);
    });
    display_.ShowComplete();
    display_.SetProgress(0);
    if (!batch) display_.SetFilesTranslated(result.FilesTranslated);
    EndJob();
    return result;
}

// A tile's own drawing, written through a temporary file that takes the drawing's name only
// once it is whole.
TileOutcome Translator::TranslateToFile(const std::string& ntfPath, const std::string& dxfPath,
                                        LayerNaming naming, const std::optional<SiteBox>& clip,
                                        JobResult& result) {
    DxfWriter out(*tileWriterBuffer_);
    // A wait for another writer of the drawing hears the window's Stop and a signal's.
    out.SetWaitCheck([this] {
        display_.PumpMessages();
        if (StopRequested()) throw TranslationStopped();
    });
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
    JobResult result;
    DxfWriter out(*tileWriterBuffer_);
    DxfDrawing drawing(out);
    const TileRun tile{.NtfFileName = "(memory)",
                       .NtfText = ntfText,
                       .NtfSource = ntfSource,
                       .Drawing = drawing,
                       .Output = &out,
                       // Straight into the caller's string, whose room serves the next drawing.
                       .OpenOutput = [&] { out.OpenInMemory(dxf); },
                       .Naming = NamingOf(standard),
                       .Outcome = result};
    if (TranslateTile(tile) == TileOutcome::Translated) return true;
    dxf.clear();
    return false;
}

bool Translator::TranslateInto(const std::string& ntfPath, bool standard, DrawingSink& drawing) {
    JobResult result;
    const TileRun tile{.NtfFileName = ntfPath,
                       .Drawing = drawing,
                       .Naming = NamingOf(standard),
                       .Outcome = result};
    return TranslateTile(tile) == TileOutcome::Translated;
}

TileOutcome Translator::TranslateTile(const TileRun& tile) {
    RecordReader reader(tileReadingBuffer_);
    TranslationCounters counters;
    TileOutcome outcome = TileOutcome::Failed;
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
        TranslateRecords(reader, tile, counters);
        // The drawing takes its name only once it is whole.
        if (tile.Output != nullptr) tile.Output->Close();
        outcome = TileOutcome::Translated;
    } catch (const TranslationStopped&) {
        // A stop is no failure to report: the file just leaves no drawing.
        outcome = TileOutcome::Stopped;
    } catch (const NtfFormatError& e) {
        ReportFailure(tile.Outcome, tile.NtfFileName,
                      ReadingErrorMessage(e, reader.LineIndex() + 1));
    } catch (const ShownError& e) {
        // What fails once a stop was asked for is the stop's doing (a wait for a pipe that it
        // interrupted), no failure to report.
        if (StopRequested()) {
            outcome = TileOutcome::Stopped;
        } else {
            ReportFailure(tile.Outcome, tile.NtfFileName, e.what());
        }
    } catch (const std::bad_alloc&) {
        ReportFailure(tile.Outcome, tile.NtfFileName,
                      "not enough memory to translate " + tile.NtfFileName);
    } catch (...) {
        ReportFailure(tile.Outcome, tile.NtfFileName,
                      UnexpectedFailureMessage(tile.NtfFileName, reader.LineIndex() + 1));
    }
    // Between tenths the counters pace the display; at the end of a tile it shows its totals.
    display_.SetRecordsRead(counters.RecordsRead);
    display_.SetEntitiesCreated(counters.EntitiesCreated);
    lastTileCounts_ = counters;
    // A file that failed or was stopped leaves no drawing of its own: what was written is
    // discarded, and a drawing that was there before stays as it was.
    if (tile.Output != nullptr) tile.Output->Abandon();
    return outcome;
}

void Translator::TranslateRecords(RecordReader& reader, const TileRun& tile,
                                  TranslationCounters& counters) {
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
    RecordInterpreter interpreter(header, square.SymbolScale, tile.Naming, drawing, counters,
                                  display_, measure_, featureCodes_);
    bool mendedLayerNameNoted = false;
    while (reader.NextRecord(record)) {
        if (StopRequested()) throw TranslationStopped();
        interpreter.InterpretRecord(record);
        if (interpreter.TakeMendedLayerName() && !mendedLayerNameNoted) {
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
