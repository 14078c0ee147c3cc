#include "core/translator.h"

#include <exception>
#include <limits>

#include "core/errors.h"
#include "core/ntf_file.h"
#include "core/output_naming.h"
#include "core/record_interpreter.h"
#include "core/section_header.h"
#include "dxf/entity_writers.h"
#include "dxf/prologue.h"

namespace zondar {

namespace {

// A line beyond the last one fails: the file ended without its termination record.
std::string_view LineAt(const TranslationState& state, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= state.NtfLines.size()) {
        throw NtfEndOfFileError();
    }
    return state.NtfLines[static_cast<std::size_t>(index)];
}

std::string_view RecordType(std::string_view line) { return line.substr(0, 2); }

// Joins continuation lines: a line whose true end is "1%" goes on in the next line, without
// that line's first two characters, until the joined text ends in "0%".
void AssembleRecord(TranslationState& state) {
    const std::string_view first = LineAt(state, state.LineIndex);
    state.CurrentRecord = first;
    if (!first.ends_with("1%")) return;
    std::string& record = state.RecordText;
    record.assign(first);
    do {
        ++state.LineIndex;
        const std::string_view next = LineAt(state, state.LineIndex);
        record.resize(record.size() - 2);
        if (next.size() > 2) record.append(next.substr(2));
    } while (!record.ends_with("0%"));
    state.CurrentRecord = record;
}

}  // namespace

Translator::Translator(StatusDisplay& display, MeasureText& measure)
    : display_(display), measure_(measure) {}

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
    const std::optional<FileIdentity> output = IdentityOf(state_.DxfFileName);
    if (!output) return;
    for (const std::map<FileIdentity, std::string>* inputs : {&jobInputs_, &protectedInputs_}) {
        const auto input = inputs->find(*output);
        if (input != inputs->end()) {
            throw FileAccessError("DXF file " + state_.DxfFileName + " is the Land-Line file " +
                                  input->second +
                                  "; choose another DXF file so the input is not overwritten");
        }
    }
}

int Translator::RunTranslation(const std::vector<std::string>& ntfPaths, const std::string& dxfText,
                               bool standard) {
    display_.HideComplete();
    if (ntfPaths.empty()) {
        display_.ShowError("Land-Line file(s) not selected!");
        return 0;
    }
    if (dxfText.empty()) {
        display_.ShowError("DXF file not selected!");
        return 0;
    }
    state_.StandardNaming = standard;
    jobInputs_.clear();
    AddInputIdentities(ntfPaths, jobInputs_);
    display_.SetSelectionEnabled(false);
    display_.SetFilesTranslated(0);
    display_.PumpMessages();

    int translated = 0;
    if (ntfPaths.size() == 1) {
        state_.NtfFileName = ntfPaths.front();
        state_.DxfFileName = dxfText;
        const bool ok = TranslateFile() && FinishFile();
        if (ok) translated = 1;
        display_.ShowComplete();
        CloseTranslation();
        display_.SetProgress(0);
        display_.SetFilesTranslated(translated);
    } else {
        for (const std::string& path : ntfPaths) {
            display_.SetRecordsRead(0);
            display_.SetEntitiesCreated(0);
            state_.NtfFileName = path;
            state_.DxfFileName = BatchOutputPath(dxfText, path);
            const bool ok = TranslateFile() && FinishFile();
            CloseTranslation();
            if (ok) ++translated;
            state_.RecordsRead = 0;
            state_.EntitiesCreated = 0;
            display_.SetFilesTranslated(translated);
            display_.PumpMessages();
        }
        display_.ShowComplete();
        display_.SetProgress(0);
    }
    display_.SetSelectionEnabled(true);
    display_.PumpMessages();
    jobInputs_.clear();
    return translated;
}

bool Translator::TranslateFile() {
    TranslationState& s = state_;
    // Nothing of the feature of one file may reach the next, after a failure least of all.
    s.ResetFeature();
    s.EntityTick = 0;
    try {
        RefuseOutputOverAnInput();
        ReadWholeFile(s.NtfFileName, s.NtfText);
        SplitLines(s.NtfText, s.NtfLines);
        s.LinesHeld = true;
        if (s.NtfLines.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw FileAccessError("Cannot read NTF file " + s.NtfFileName + ": too many lines");
        }
        s.DxfOut.Create(s.DxfFileName);
    } catch (const std::exception& e) {
        ReportFailure(e.what(), false);
        return false;
    }
    display_.ShowTranslating(s.NtfFileName);
    display_.PumpMessages();
    display_.SetProgressRange(static_cast<int>(s.NtfLines.size()));
    display_.PumpMessages();

    try {
        s.LineIndex = 1;
        for (;;) {
            const std::string_view type = RecordType(LineAt(s, s.LineIndex));
            ++s.LineIndex;
            if (type == "07") break;
            if (type == "99") {
                ReleaseLines();
                return true;
            }
        }
        --s.LineIndex;
        AssembleRecord(s);
        ReadSectionHeader(s);
        WritePrologue(s);
        BeginEntities(s.DxfOut);
        for (;;) {
            ++s.LineIndex;
            if (RecordType(LineAt(s, s.LineIndex)) == "99") return true;
            AssembleRecord(s);
            InterpretRecord(s, display_, measure_);
            display_.SetProgress(s.LineIndex);
            display_.PumpMessages();
        }
    } catch (const DxfWriteError& e) {
        ReportFailure(e.what(), false);
    } catch (const NtfFormatError& e) {
        ReportFailure(ReadingErrorMessage(e), true);
    } catch (const std::exception& e) {
        ReportFailure("Error translating " + s.NtfFileName + ": " + e.what(), true);
    }
    return false;
}

std::string Translator::ReadingErrorMessage(const NtfFormatError& error) const {
    std::string message = "Error reading NTF file at line " + std::to_string(state_.LineIndex + 1);
    if (const auto* scale = dynamic_cast<const UnknownScaleError*>(&error)) {
        message += ": ";
        message += scale->what();
    }
    return message;
}

void Translator::ReportFailure(const std::string& message, bool keepOutput) {
    display_.ShowError(message);
    // After a reading failure what was written before it stays in the file; after a failed
    // write the output cannot take more.
    if (keepOutput) {
        try {
            state_.DxfOut.Close();
        } catch (const DxfWriteError& e) {
            display_.ShowError(e.what());
        }
    }
    CloseTranslation();
}

bool Translator::FinishFile() {
    try {
        FinishDxf(state_.DxfOut);
        state_.DxfOut.Close();
        return true;
    } catch (const DxfWriteError& e) {
        display_.ShowError(e.what());
        CloseTranslation();
        return false;
    }
}

void Translator::CloseTranslation() {
    state_.DxfOut.Abandon();
    ReleaseLines();
}

void Translator::ReleaseLines() {
    if (!state_.LinesHeld) return;
    state_.NtfLines = {};
    state_.NtfText = {};
    state_.LinesHeld = false;
}

}  // namespace zondar
