#include "core/translator.h"

#include <exception>
#include <new>

#include "core/errors.h"
#include "core/output_naming.h"
#include "core/tile_extents.h"
#include "dxf/dxf_errors.h"
#include "ntf/section_header.h"

namespace zondar {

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
void Translator::RefuseOutputOverAnInput() const {
    const std::optional<FileIdentity> output = IdentityOf(DxfFileName);
    if (!output) return;
    for (const std::map<FileIdentity, std::string>* inputs : {&jobInputs_, &protectedInputs_}) {
        const auto input = inputs->find(*output);
        if (input != inputs->end()) {
            throw TranslationRefused("DXF file " + DxfFileName + " is the Land-Line file " +
                                     input->second +
                                     "; choose another DXF file so the input is not overwritten");
        }
    }
}

void Translator::Report(const std::string& message) {
    if (result_ != nullptr) result_->Failures.push_back({NtfFileName, message});
    display_.ShowError(message);
}

// The checks of every job, before anything starts; false when one fails, which is reported.
bool Translator::JobChecked(const std::vector<std::string>& ntfPaths, const std::string& output) {
    NtfFileName.clear();
    display_.HideComplete();
    if (ntfPaths.empty()) {
        Report("Land-Line file(s) not selected!");
        return false;
    }
    if (output.empty()) {
        Report("DXF file not selected!");
        return false;
    }
    return true;
}

void Translator::StartJob(const std::vector<std::string>& ntfPaths, bool standard) {
    naming_ = standard ? LayerNaming::Standard : LayerNaming::Descriptive;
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
    result_ = nullptr;
}

JobResult Translator::RunTranslation(const std::vector<std::string>& ntfPaths,
                                     const std::string& output, bool standard) {
    JobResult result;
    result_ = &result;
    if (!JobChecked(ntfPaths, output)) {
        result_ = nullptr;
        return result;
    }
    StartJob(ntfPaths, standard);

    const std::vector<std::string> outputs = JobOutputPaths(ntfPaths, output);
    result.FilesAttempted = static_cast<int>(ntfPaths.size());
    if (ntfPaths.size() == 1) {
        display_.SetRecordsRead(0);
        display_.SetEntitiesCreated(0);
        NtfFileName = ntfPaths.front();
        DxfFileName = outputs.front();
        if (TranslateFile() && FinishFile()) result.FilesTranslated = 1;
        result.Stopped = stopped_;
        display_.ShowComplete();
        CloseTranslation();
        display_.SetProgress(0);
        display_.SetFilesTranslated(result.FilesTranslated);
    } else {
        for (std::size_t i = 0; i < ntfPaths.size(); ++i) {
            if (StopRequested()) {
                result.Stopped = true;
                break;
            }
            display_.SetRecordsRead(0);
            display_.SetEntitiesCreated(0);
            NtfFileName = ntfPaths[i];
            DxfFileName = outputs[i];
            const bool ok = TranslateFile() && FinishFile();
            CloseTranslation();
            if (ok) ++result.FilesTranslated;
            result.Stopped = stopped_;
            counters_.RecordsRead = 0;
            counters_.EntitiesCreated = 0;
            display_.SetFilesTranslated(result.FilesTranslated);
            display_.PumpMessages();
        }
        display_.ShowComplete();
        display_.SetProgress(0);
    }
    EndJob();
    return result;
}

bool Translator::TranslateText(std::string_view ntfText, bool standard, std::string& dxf) {
    stopped_ = false;
    mendedLayerNameShown_ = false;
    naming_ = standard ? LayerNaming::Standard : LayerNaming::Descriptive;
    NtfFileName = "(memory)";
    DxfFileName = "(memory)";
    interpreter_.Reset();
    counters_.EntityTick = 0;
    try {
        reader_.LoadText(ntfText);
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return false;
    }
    DxfOut.OpenInMemory();
    const bool ok = TranslateLoaded() && FinishFile();
    dxf = DxfOut.Contents();
    CloseTranslation();
    return ok;
}

bool Translator::TranslateInto(const std::string& ntfPath, bool standard, DrawingSink& sink) {
    stopped_ = false;
    mendedLayerNameShown_ = false;
    naming_ = standard ? LayerNaming::Standard : LayerNaming::Descriptive;
    NtfFileName = ntfPath;
    interpreter_.Reset();
    counters_ = {};
    try {
        // The window's Stop is heard during a long read too.
        reader_.LoadFile(NtfFileName, [this] {
            display_.PumpMessages();
            if (StopRequested()) throw TranslationStopped();
        });
    } catch (const TranslationStopped&) {
        stopped_ = true;
        return false;
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return false;
    }
    receiver_ = &sink;
    bool ok = TranslateLoaded();
    if (ok) {
        try {
            sink.Finish();
        } catch (const std::exception& e) {
            ReportFailure(e.what());
            ok = false;
        }
    }
    receiver_ = &drawing_;
    reader_.Release();
    return ok;
}

bool Translator::TranslateFile() {
    stopped_ = false;
    mendedLayerNameShown_ = false;
    interpreter_.Reset();
    counters_.EntityTick = 0;
    try {
        RefuseOutputOverAnInput();
        // The window's Stop is heard during a long read too.
        reader_.LoadFile(NtfFileName, [this] {
            display_.PumpMessages();
            if (StopRequested()) throw TranslationStopped();
        });
        DxfOut.Create(DxfFileName);
    } catch (const std::exception& e) {
        // A wait for a pipe ends with a stop, which is no failure to report.
        if (StopRequested()) {
            stopped_ = true;
            CloseTranslation();
            return false;
        }
        ReportFailure(e.what());
        return false;
    }
    display_.ShowTranslating(NtfFileName);
    display_.PumpMessages();
    return TranslateLoaded();
}

// From the loaded lines to the end of the ENTITIES section.
bool Translator::TranslateLoaded() {
    display_.SetProgressRange(static_cast<int>(reader_.LineCount()));
    display_.PumpMessages();
    try {
        std::string_view record;
        if (!reader_.FindSectionHeader(record)) {
            reader_.Release();
            return true;
        }
        const SectionHeader header = ReadSectionHeader(record);
        const TileSquare square = TileSquareOf(header);
        receiver_->Begin(square.Extents, naming_);
        interpreter_.BeginTile(header, square.SymbolScale, naming_, *receiver_);
        while (reader_.NextRecord(record)) {
            if (StopRequested()) throw TranslationStopped();
            interpreter_.InterpretRecord(record);
            if (interpreter_.TakeMendedLayerName() && !mendedLayerNameShown_) {
                mendedLayerNameShown_ = true;
                if (result_ != nullptr) {
                    result_->Warnings.push_back(
                        {NtfFileName, "the feature ending at line " +
                                          std::to_string(reader_.LineIndex() + 1) +
                                          " has a feature code with characters that no layer "
                                          "name may hold; each is written as \"_\""});
                }
            }
            display_.SetProgress(reader_.LineIndex());
            display_.PumpMessages();
        }
        return true;
    } catch (const TranslationStopped&) {
        // A stop is no failure to report: the file just leaves no drawing.
        stopped_ = true;
        CloseTranslation();
    } catch (const DxfWriteError& e) {
        ReportFailure(e.what());
    } catch (const NtfFormatError& e) {
        ReportFailure(ReadingErrorMessage(e));
    } catch (const std::bad_alloc&) {
        ReportFailure("not enough memory to translate " + NtfFileName);
    } catch (const std::exception& e) {
        ReportFailure("Error translating " + NtfFileName + ": " + e.what());
    }
    return false;
}

std::string Translator::ReadingErrorMessage(const NtfFormatError& error) const {
    std::string message =
        "Error reading NTF file at line " + std::to_string(reader_.LineIndex() + 1);
    if (const auto* scale = dynamic_cast<const UnknownScaleError*>(&error)) {
        message += ": ";
        message += scale->what();
    }
    return message;
}

// A file that failed leaves no drawing of its own: what was written is discarded, and a
// drawing that was there before stays as it was, so nothing broken sits under a .dxf name.
void Translator::ReportFailure(const std::string& message) {
    Report(message);
    CloseTranslation();
}

bool Translator::FinishFile() {
    try {
        drawing_.Finish();
        DxfOut.Close();
        return true;
    } catch (const DxfWriteError& e) {
        Report(e.what());
        CloseTranslation();
        return false;
    }
}

void Translator::CloseTranslation() {
    DxfOut.Abandon();
    reader_.Release();
}

}  // namespace zondar
