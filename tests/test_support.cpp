#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zondar::test {

std::vector<std::string> RecordingDisplay::Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        // rfind with start 0 can match only at position 0, so this is a starts-with test; an empty
        // prefix keeps every call.
        if (call.rfind(prefix, 0) == 0) out.push_back(call);
    }
    return out;
}

TempDir::TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("zondar-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Owner permissions are added back first so a folder a test made read-only can still be
    // removed; errors are ignored so nothing throws out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The state is checked after writing, so a failure to open and a failure to write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> DxfLines(const std::string& dxf) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = dxf.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(dxf.substr(start, end - start));
    }
    // Leftover text without CR LF fails the test without stopping it, and is still returned as a
    // last line.
    if (start != dxf.size()) {
        ADD_FAILURE() << "text after the last line end: " << dxf.substr(start, 80);
        lines.push_back(dxf.substr(start));
    }
    return lines;
}

namespace {

std::string Digits(long long value, int width) {
    std::string text = std::to_string(value);
    // Only pads: Digits(10, 10) gives "0000000010", while a longer text stays whole and would
    // widen the record at replace.
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

std::string SectionHeader(int scale, long long xOrigin, long long yOrigin, int multiplier) {
    // A joined section header record; the fields read are the multiplier (cols 21-30), the
    // origin (cols 47-56 and 57-66) and the scale (cols 179-187).
    std::string record =
        "07TQ3080SW  1100006200000000100000020000001000000053000000001800000000000000000000"
        "000000000000000000050000000005000000050000001989031519960712199607121989112019960801"
        "URBAN       00000125000000%";
    // Offsets are zero-based, so column 21 is index 20.
    record.replace(20, 10, Digits(multiplier, 10));
    record.replace(46, 10, Digits(xOrigin, 10));
    record.replace(56, 10, Digits(yOrigin, 10));
    record.replace(178, 9, Digits(scale, 9));
    // The first two pieces get the "1%" continuation mark and each following piece starts with
    // "00"; the last keeps the record's own closing "0%".
    const std::string first = record.substr(0, 76);
    const std::string second = record.substr(76, 74);
    const std::string third = record.substr(150);
    return first + "1%\r\n" + "00" + second + "1%\r\n" + "00" + third + "\r\n";
}

std::string Tile(const std::vector<std::string>& records, int scale, long long xOrigin,
                 long long yOrigin, int multiplier) {
    std::string tile = "01ORDNANCE SURVEY     TEST TILE 0%\r\n";
    tile += SectionHeader(scale, xOrigin, yOrigin, multiplier);
    for (const std::string& record : records) tile += record + "\r\n";
    tile += "99END OF TRANSFER SET0%\r\n";
    return tile;
}

}  // namespace zondar::test
