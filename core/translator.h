#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/ntf_file.h"
#include "core/status_display.h"
#include "core/translation_state.h"
#include "dxf/measure_text.h"

namespace zondar {

// Runs translation jobs: each NTF tile becomes one DXF drawing. Owns its TranslationState;
// the front end provides the display and the text metrics.
class Translator {
public:
    Translator(StatusDisplay& display, MeasureText& measure);

    // The job: checks its inputs, names each output and translates the files in order.
    // dxfText is the DXF file for one input, or a folder followed by a separator and "<auto>"
    // for several. Returns the number of files translated.
    int RunTranslation(const std::vector<std::string>& ntfPaths, const std::string& dxfText,
                       bool standard);

    // Translates NtfFileName into DxfFileName up to the end of the ENTITIES section. Returns
    // false after a failure, which has been shown and after which everything is closed.
    bool TranslateFile();
    // Writes the end of the ENTITIES section and closes the output; false after a failure.
    bool FinishFile();
    // Closes the output and releases the lines, once.
    void CloseTranslation();

    // Files that no output of this translator may replace, besides the inputs of the job.
    void ProtectInputs(const std::vector<std::string>& paths);

    TranslationState& State() { return state_; }
    const TranslationState& State() const { return state_; }

private:
    void ReportFailure(const std::string& message, bool keepOutput);
    void ReleaseLines();
    std::string ReadingErrorMessage(const NtfFormatError& error) const;

    TranslationState state_;
    StatusDisplay& display_;
    MeasureText& measure_;
    static void AddInputIdentities(const std::vector<std::string>& paths,
                                   std::map<FileIdentity, std::string>& identities);
    void RefuseOutputOverAnInput() const;

    std::map<FileIdentity, std::string> jobInputs_;  // the inputs of the running job
    std::map<FileIdentity, std::string> protectedInputs_;
};

}  // namespace zondar
