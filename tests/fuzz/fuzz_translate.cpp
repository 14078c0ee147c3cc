// Feeds arbitrary bytes through the whole translation of one tile, in memory: the bytes are the
// NTF text, and the drawing comes back as text through the same writer as a file's. A tile that
// fails must say why in one of the forms the README lists, in our words.
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// Keeps the message of the tile's failure.
class FailureDisplay : public zondar::SilentStatusDisplay {
public:
    void ShowError(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// Text of a library that must never reach a user: a class's name as the library writes it
// (basic_string::_M_replace_aux), or as a mangled type (St12length_error).
bool HasLibraryText(std::string_view message) {
    for (const std::string_view word :
         {"basic_string", "std::", "_M_", "bad_alloc", "vector::", "terminate", "what()"}) {
        if (message.find(word) != std::string_view::npos) return true;
    }
    for (std::size_t at = message.find("St"); at != std::string_view::npos;
         at = message.find("St", at + 1)) {
        if (at + 2 < message.size() && std::isdigit(static_cast<unsigned char>(message[at + 2])))
            return true;
    }
    return false;
}

// The forms of a failure of a tile held in memory: a reading error at a line (from 1), with or
// without what was wrong there; a tile without a section header; no memory. Anything else,
// the words for a failure nothing expected among them, is a fault of ours.
const char* FailureFault(const std::vector<std::string>& messages) {
    if (messages.size() != 1) return "a failure without exactly one message";
    const std::string_view message = messages.front();
    if (HasLibraryText(message)) return "a message with a library's text";
    if (message == "NTF file (memory) holds no section header record") return nullptr;
    if (message == "not enough memory to translate (memory)") return nullptr;
    constexpr std::string_view kReading = "Error reading NTF file at line ";
    if (!message.starts_with(kReading)) return "a message in none of the forms listed";
    std::string_view rest = message.substr(kReading.size());
    int line = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), line);
    if (error != std::errc() || line < 1) return "a reading error without a line";
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (!rest.empty() && (!rest.starts_with(": ") || rest.size() == 2)) {
        return "a reading error with more than its line and what was wrong there";
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One translator serves every input, as one serves every tile of a batch: nothing of one
    // input may reach the next, and its buffers are not made anew each time.
    static FailureDisplay display;
    static zondar::FontTableMeasure measure;
    static zondar::Translator translator(display, measure);
    static std::string dxf;
    // The size chooses the layer naming, so both tables are reached without a format byte.
    const std::string_view ntf(reinterpret_cast<const char*>(data), size);
    display.messages.clear();
    if (translator.TranslateText(ntf, size % 2 == 0, dxf)) {
        CheckTranslated(dxf);
    } else if (const char* fault = FailureFault(display.messages)) {
        for (const std::string& message : display.messages) {
            std::fprintf(stderr, "failure message: %s\n", message.c_str());
        }
        std::fprintf(stderr, "failed translation has %s\n", fault);
        std::abort();
    }
    return 0;
}
