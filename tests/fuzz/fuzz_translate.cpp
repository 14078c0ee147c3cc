// Feeds arbitrary bytes through the whole translation of one file: the bytes become an NTF
// file, the single-file job translates it into a DXF file on a scratch path.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/status_display.h"
#include "core/translator.h"
#include "dxf/measure_text.h"

namespace {

// One scratch folder per fuzzing process, so parallel fuzzers do not share files. libFuzzer
// ends without running exit handlers, so the folder stays: point TMPDIR at a build folder.
const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zondar-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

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
void CheckTranslated(const std::string& dxf) {
    std::ifstream in(dxf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* fault = text.ends_with("\r\n  0\r\nEOF\r\n") ? nullptr : "no end of file";
    std::size_t start = 0;
    while (fault == nullptr && start < text.size()) {
        const std::size_t codeEnd = text.find("\r\n", start);
        const std::size_t valueEnd = text.find("\r\n", codeEnd + 2);
        if (valueEnd == std::string::npos) {
            fault = "a group code without a value";
            break;
        }
        const int code = std::atoi(text.c_str() + start);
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
    const std::string ntf = ScratchFolder() + "/tile.ntf";
    const std::string dxf = ScratchFolder() + "/tile.dxf";
    WriteInput(ntf, data, size);

    zondar::SilentStatusDisplay display;
    zondar::FontTableMeasure measure;
    zondar::Translator translator(display, measure);
    // The size chooses the layer naming, so both tables are reached without a format byte.
    const int translated = translator.RunTranslation({ntf}, dxf, size % 2 == 0);
    if (translated != 0 && translated != 1) std::abort();
    if (translated == 1) CheckTranslated(dxf);
    return 0;
}
