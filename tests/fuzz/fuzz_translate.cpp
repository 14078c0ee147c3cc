// Feeds arbitrary bytes through the whole translation of one file: the bytes become an NTF
// file, the single-file job translates it into a DXF file on a scratch path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/status_display.h"
#include "core/translator.h"
#include "dxf/measure_text.h"

namespace {

// One scratch folder per fuzzing process, so parallel fuzzers do not share files.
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
    return 0;
}
