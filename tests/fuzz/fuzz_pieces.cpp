// Feeds arbitrary bytes to the reading twice: whole, as a text in memory, and in pieces of
// random sizes through a small buffer, so that lines and records are cut at every place. Both
// must find the same records, fail at the same line with the same words, and translate into
// the same drawing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "core/measure_text.h"
#include "core/status_display.h"
#include "core/translator.h"
#include "record_transcript.h"

namespace {

// Keeps the last message shown, so that failures can be compared.
class LastMessage : public zondar::SilentStatusDisplay {
public:
    void ShowError(const std::string& message) override { last = message; }
    std::string last;
};

[[noreturn]] void Differ(const char* what, const std::string& whole, const std::string& pieces) {
    std::fprintf(stderr,
                 "read whole and in pieces, the %s differ:\n--- whole\n%s\n--- pieces\n%s\n", what,
                 whole.c_str(), pieces.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LastMessage display;
    static zondar::FontTableMeasure measure;
    static zondar::Translator translator(display, measure);
    static std::string wholeDxf;
    static std::string piecesDxf;
    const std::string_view ntf(reinterpret_cast<const char*>(data), size);
    // The input chooses its own cuts, so that a failure repeats.
    const auto seed = static_cast<unsigned>(std::hash<std::string_view>{}(ntf));
    constexpr std::size_t kLargest[] = {1, 2, 3, 5, 16, 80, 4096};
    const std::size_t largest = kLargest[seed % std::size(kLargest)];

    zondar::RecordReader whole;
    whole.LoadText(ntf);
    zondar::ReadingBuffer small(1 + (seed >> 8) % 97);
    zondar::RecordReader inPieces(small);
    zondar::test::RandomPieces pieces(ntf, largest, seed);
    inPieces.LoadSource(pieces);
    const std::string wholeRecords = zondar::test::RecordTranscript(whole);
    const std::string pieceRecords = zondar::test::RecordTranscript(inPieces);
    if (wholeRecords != pieceRecords) Differ("records", wholeRecords, pieceRecords);

    display.last.clear();
    const bool wholeTranslated = translator.TranslateText(ntf, size % 2 == 0, wholeDxf);
    const std::string wholeMessage = display.last;
    display.last.clear();
    zondar::test::RandomPieces again(ntf, largest, seed);
    const bool piecesTranslated = translator.TranslateSource(again, size % 2 == 0, piecesDxf);
    if (wholeTranslated != piecesTranslated || wholeMessage != display.last) {
        Differ("outcomes", wholeMessage, display.last);
    }
    if (wholeTranslated && wholeDxf != piecesDxf) Differ("drawings", wholeDxf, piecesDxf);
    return 0;
}
