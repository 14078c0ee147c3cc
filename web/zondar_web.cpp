// The browser edition's entry: the page's worker (web/worker.js) calls these functions of the
// module. A drawing is written through the same job as ntf2dxf's to a device of the worker's
// file system, /dev/zondar-out, whose every write hands that piece of the drawing to
// JavaScript, so the module never holds more than the writer's buffer of it. The tiles are
// files of the user's, mounted read-only and read in slices as the job asks for them.

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure_text.h"
#include "core/output_naming.h"
#include "core/translator.h"
#include "window/job_report.h"
#include "window/texts.h"

namespace {

using namespace zondar;

// The device the worker registers; what is written to it goes to the page in pieces.
constexpr const char* kDrawingDevice = "/dev/zondar-out";

// The counters as the windows show them, handed to the worker at most every 50 ms, and on
// every change of file, so the page's messages stay few.
EM_JS(void, zondar_show_counters,
      (int records, int entities, int files, int progressMax, int progress),
      { Module.zondarCounters(records, entities, files, progressMax, progress); });
EM_JS(void, zondar_show_translating, (const char* path),
      { Module.zondarTranslating(UTF8ToString(path)); });
EM_JS(void, zondar_show_message, (int warning, const char* path, const char* message),
      { Module.zondarMessage(warning != 0, UTF8ToString(path), UTF8ToString(message)); });

class WorkerDisplay : public StatusDisplay {
public:
    void ShowTranslating(const std::string& path) override {
        zondar_show_translating(path.c_str());
        Show();
    }
    void ShowComplete() override {}
    void HideComplete() override {}
    void SetRecordsRead(int n) override { records_ = n; }
    void SetEntitiesCreated(int n) override { entities_ = n; }
    void SetFilesTranslated(int n) override { files_ = n; }
    void SetProgressRange(int max) override { progressMax_ = max; }
    void SetProgress(int position) override { progress_ = position; }
    void SetSelectionEnabled(bool) override {}
    // The failures reach the page from the job's result, once each, as ntf2dxf reports them.
    void ShowError(const std::string&) override {}
    void ShowFileError(const std::string&, const std::string&) override {}
    // Called for every record: the clock, a call out of the module, is read every 256th.
    void PumpMessages() override {
        if (++pumps_ % 256 != 0) return;
        const double now = emscripten_get_now();
        if (now - shown_ >= 50) Show();
    }
    // The final counts of a file, which the throttle may have held back.
    void Show() {
        shown_ = emscripten_get_now();
        zondar_show_counters(records_, entities_, files_, progressMax_, progress_);
    }
    void Counts(const TranslationCounters& counters) {
        records_ = counters.RecordsRead;
        entities_ = counters.EntitiesCreated;
        Show();
    }

private:
    int records_ = 0, entities_ = 0, files_ = 0, progressMax_ = 0, progress_ = 0;
    double shown_ = 0;
    unsigned pumps_ = 0;
};

void ShowMessages(const JobResult& result) {
    for (const FileMessage& failure : result.Failures) {
        zondar_show_message(0, failure.NtfFileName.c_str(), failure.Message.c_str());
    }
    for (const FileMessage& warning : result.Warnings) {
        zondar_show_message(1, warning.NtfFileName.c_str(), warning.Message.c_str());
    }
}

// A text for JavaScript, which frees it.
char* Copied(std::string_view text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace

extern "C" {

// One tile's drawing, written to the drawing device. 1 when it was translated; otherwise its
// failure has been shown and what reached the device is no drawing.
EMSCRIPTEN_KEEPALIVE int zondar_translate(const char* ntfPath, int descriptive) {
    WorkerDisplay display;
    FontTableMeasure measure;
    Translator translator(display, measure);
    const JobResult result = translator.RunTranslation({ntfPath}, kDrawingDevice, !descriptive);
    display.Counts(translator.Counters());
    ShowMessages(result);
    return result.Succeeded() ? 1 : 0;
}

// One drawing of the tiles given, one path a line, as ntf2dxf --merge writes it. Gives the
// number of tiles in it; a tile that fails is shown and left out, and with none nothing was
// written.
EMSCRIPTEN_KEEPALIVE int zondar_merge(const char* ntfPathLines, int descriptive) {
    std::vector<std::string> paths;
    std::string_view lines(ntfPathLines);
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        paths.emplace_back(lines.substr(0, end));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    WorkerDisplay display;
    FontTableMeasure measure;
    Translator translator(display, measure);
    const JobResult result = translator.RunMerge(paths, kDrawingDevice, !descriptive);
    display.Counts(translator.Counters());
    ShowMessages(result);
    return result.FilesTranslated;
}

// The name ntf2dxf gives a tile's drawing beside it ("tq3080sw.ntf" -> "tq3080sw.dxf").
EMSCRIPTEN_KEEPALIVE char* zondar_drawing_name(const char* ntfName) {
    return Copied(SingleOutputPath(ntfName));
}

// The windows' note at the end of a job.
EMSCRIPTEN_KEEPALIVE char* zondar_outcome_note(int translated, int attempted, int stopped,
                                               int files) {
    JobResult result;
    result.FilesTranslated = translated;
    result.FilesAttempted = attempted;
    result.Stopped = stopped != 0;
    return Copied(window::OutcomeNote(result, files));
}

EMSCRIPTEN_KEEPALIVE char* zondar_translating_note(const char* ntfPath) {
    return Copied(window::TranslatingNote(ntfPath));
}

// The windows' texts that the page shows too, a line each: the prompt, the captions of the
// button that translates and stops ("&" before the key that Alt takes), and the four counters'
// labels.
EMSCRIPTEN_KEEPALIVE char* zondar_texts() {
    std::string texts;
    for (const std::string_view line :
         {window::text::kPrompt, window::text::kTranslateButton, window::text::kStopButton,
          window::text::kFilesSelected, window::text::kFilesTranslated, window::text::kRecordsRead,
          window::text::kEntitiesCreated}) {
        if (!texts.empty()) texts += '\n';
        texts += line;
    }
    return Copied(texts);
}

// The module's memory, which grows and never shrinks: the measure of what a tile cost.
EMSCRIPTEN_KEEPALIVE double zondar_heap_bytes() {
    return static_cast<double>(emscripten_get_heap_size());
}
}
