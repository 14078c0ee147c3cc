/*
 * Reads and words the main window's output text and its reports of a job. A batch's text is a
 * folder ending in "\<auto>": FolderOutputText makes it, and FolderOfOutputText,
 * MergesIntoOneDrawing and JobOutput tell it from a drawing's name by that ending alone. The
 * outcome texts read a JobResult, and SharedOutputsQuestion groups the files by the paths the
 * core's naming gives them.
 */
#include "win/window_text.h"

#include "core/output_naming.h"

namespace zondar::win {

namespace {
const std::string kAutoEnd = "\\<auto>";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

std::string FolderOutputText(const std::string& folder) { return folder + kAutoEnd; }

std::string FolderOfOutputText(const std::string& text) {
    // "\<auto>" with nothing before it names no folder and gives empty text.
    if (!EndsWith(text, kAutoEnd) || text.size() == kAutoEnd.size()) return {};
    return text.substr(0, text.size() - kAutoEnd.size());
}

bool MergesIntoOneDrawing(const std::string& outputText, int fileCount) {
    // A single file never merges, and neither does empty text.
    return fileCount > 1 && !outputText.empty() && !EndsWith(outputText, kAutoEnd);
}

std::string JobOutput(const std::string& outputText, int fileCount) {
    // With three files, "C:\out\<auto>" goes through FolderPart; one file, or "C:\out\all.dxf"
    // with three, passes as it is.
    return fileCount > 1 && !MergesIntoOneDrawing(outputText, fileCount)
               ? FolderPart(outputText, PathStyle::Windows)
               : outputText;
}

std::string WithDxfExtension(const std::string& name) {
    // Separators count too, so a dot in a folder is no extension: for "C:\v1.2\plan" the last
    // match is "\", and ".dxf" is added.
    const std::size_t last = name.find_last_of(".\\/:");
    if (last != std::string::npos && name[last] == '.') return name;
    return name + ".dxf";
}

std::string WithFullStop(std::string message) {
    // Unsigned, so UTF-8 bytes above 127 sort after '.'; "done" gains a full stop, while "done!"
    // and "(done)" are kept, since '!' and ')' sort before '.'.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

std::string OutcomeNote(const JobResult& result, int files) {
    if (result.FilesAttempted == 0) return {};
    if (result.Stopped) return "Translation stopped!";
    if (result.Succeeded()) return "Translation complete!";
    if (files == 1) return "Translation failed!";
    return std::to_string(result.FilesTranslated) + " of " + std::to_string(files) +
           " files translated";
}

std::string OutcomeSummary(const JobResult& result, int files) {
    if (result.FilesAttempted == 0) return {};
    // Text comes only with warnings or a batch's failures; once it comes, every failure is listed
    // with the warnings.
    if (result.Warnings.empty() && (files < 2 || result.Failures.empty())) return {};
    std::string text = OutcomeNote(result, files) + ":\n";
    for (const FileFailure& failure : result.Failures) {
        // A failure of a merged drawing itself concerns no one tile.
        text += '\n';
        if (!failure.NtfPath.empty()) text += failure.NtfPath + ": ";
        text += failure.Message;
    }
    for (const FileFailure& warning : result.Warnings) {
        text += '\n' + warning.NtfPath + " (translated): " + warning.Message;
    }
    return text;
}

std::string SharedOutputsQuestion(const std::vector<std::string>& files,
                                  const std::string& output) {
    if (files.size() < 2 || output.empty()) return {};
    std::string question;
    // Only groups of two or more files are asked about.
    for (const OutputGroup& group : GroupByOutput(files, JobOutputPaths(files, output))) {
        if (group.Inputs.size() < 2) continue;
        std::string inputs;
        for (const std::string& input : group.Inputs) {
            if (!inputs.empty()) inputs += ", ";
            inputs += input;
        }
        if (!question.empty()) question += '\n';
        question += inputs + " all write " + group.Output +
                    "; each replaces the drawing of the one before.";
    }
    if (question.empty()) return {};
    return question + "\n\nTranslate them all the same?";
}

}  // namespace zondar::win
