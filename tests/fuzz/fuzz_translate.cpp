// Feeds arbitrary bytes through the whole translation of one tile, in memory: the bytes are the
// NTF text, and the drawing comes back as text through the same writer as a file's.
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/measure_text.h"
#include "core/status_display.h"
#include "core/translator.h"

namespace {

// Group codes 10 to 59 carry real numbers; a reader takes only plain finite ones.
bool IsPlainNumber(std::string_view value) {
    std::size_t i = value.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) ++i;
    if (i == digits) return false;
    if (i < value.size() && value[i] == '.') ++i;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) ++i;
    return i == value.size();
}

// A drawing reported as translated must be whole, in pairs of a group code and a value, with
// every real number written plainly.
void CheckTranslated(const std::string& text) {
    const char* fault = text.ends_with("\r\n  0\r\nEOF\r\n") ? nullptr : "no end of file";
    std::size_t start = 0;
    while (fault == nullptr && start < text.size()) {
        const std::size_t codeEnd = text.find("\r\n", start);
        const std::size_t valueEnd = text.find("\r\n", codeEnd + 2);
        if (valueEnd == std::string::npos) {
            fault = "a group code without a value";
            break;
        }
        // The code is read from its own line only: a C string call here would run over the
        // whole rest of the drawing each time, and the sanitizer's strict string checks do.
        std::string_view codeLine(text.data() + start, codeEnd - start);
        while (codeLine.starts_with(' ')) codeLine.remove_prefix(1);
        int code = 0;
        std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
        const std::string_view value(text.data() + codeEnd + 2, valueEnd - codeEnd - 2);
        if (code >= 10 && code <= 59 && !IsPlainNumber(value)) fault = "a real that is no number";
        start = valueEnd + 2;
    }
    if (fault != nullptr) {
        std::fprintf(stderr, "translated drawing has %s\n", fault);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One translator serves every input, as one serves every tile of a batch: nothing of one
    // input may reach the next, and its buffers are not made anew each time.
    static zondar::SilentStatusDisplay display;
    static zondar::FontTableMeasure measure;
    static zondar::Translator translator(display, measure);
    static std::string dxf;
    // The size chooses the layer naming, so both tables are reached without a format byte.
    const std::string_view ntf(reinterpret_cast<const char*>(data), size);
    if (translator.TranslateText(ntf, size % 2 == 0, dxf)) CheckTranslated(dxf);
    return 0;
}
