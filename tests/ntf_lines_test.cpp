#include "ntf/ntf_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zondar {
namespace {

std::vector<std::string> Walk(std::string_view text) {
    std::vector<std::string> lines;
    const char* const end = text.data() + text.size();
    for (const char* next = FirstLine(text); next != nullptr;) {
        lines.emplace_back(TakeLine(next, end));
    }
    return lines;
}

// The rule one byte at a time, as the faster counting and walking must apply it.
std::vector<std::string> Reference(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

TEST(NtfLines, EveryKindOfLineEnd) {
    const std::string x15(15, 'x');
    const std::string x40(40, 'x');
    const LinesCase cases[] = {
        {"empty", "", {}},
        {"a line without an end", "ab", {"ab"}},
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"lone CR and lone LF", "ab\rcd\nef", {"ab", "cd", "ef"}},
        {"LF then CR are two ends", "ab\n\rcd", {"ab", "", "cd"}},
        {"empty lines", "\r\n\r\n\n\r", {"", "", "", ""}},
        {"CR as the last byte", "ab\r", {"ab"}},
        {"CR LF split by sixteen bytes", x15 + "\r\ny", {x15, "y"}},
        {"CR as the sixteenth byte", x15 + "\ry", {x15, "y"}},
        {"long lines", x40 + "\r\n" + x40 + "\n" + x40, {x40, x40, x40}},
        {"CR after a long line", x40 + "\r", {x40}},
    };
    for (const LinesCase& c : cases) {
        EXPECT_EQ(Walk(c.text), c.lines) << c.name;
        EXPECT_EQ(CountLines(c.text), c.lines.size()) << c.name;
    }
}

// The n-th of a series of random texts: mostly line ends, so that every pairing falls on every
// position of a sixteen-byte chunk; every 50th is long enough for the counter's lanes to be
// added up more than once.
std::string RandomText(std::mt19937& random, int n) {
    const char bytes[] = {'\r', '\n', '\r', '\n', 'x', '%'};
    const std::size_t length = random() % (n % 50 == 0 ? 20000 : 100);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += bytes[random() % sizeof bytes];
    return text;
}

TEST(NtfLines, CountAndWalkFollowTheRuleOnRandomTexts) {
    std::mt19937 random(20261215);
    for (int n = 0; n < 2000; ++n) {
        const std::string text = RandomText(random, n);
        const std::vector<std::string> expected = Reference(text);
        ASSERT_EQ(Walk(text), expected) << text;
        ASSERT_EQ(CountLines(text), expected.size()) << text;
    }
}

// A text read in pieces counts as it would whole, wherever the pieces are cut: a CR LF pair
// split between two pieces is one line end.
TEST(NtfLines, CountingInPiecesFollowsTheRule) {
    std::mt19937 random(20261216);
    for (int n = 0; n < 2000; ++n) {
        const std::string text = RandomText(random, n);
        LineCounter counter;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = std::min<std::size_t>(text.size() - at, random() % 40);
            ASSERT_EQ(counter.Scan(text.data() + at, piece), piece);
            at += piece;
        }
        ASSERT_EQ(counter.Lines(), Reference(text).size()) << text;
    }
}

// The scan stops at a NUL, in the first piece or a later one, on a chunk boundary or not, and
// the lines are those of the text before it.
TEST(NtfLines, CountingInPiecesStopsAtANul) {
    const std::string line = "abcdefghijklmnopqrstuvwxyz\r\n";
    for (std::size_t nulAt : {0, 1, 15, 16, 17, 27, 28, 100, 1000}) {
        for (std::size_t pieceSize : {1, 7, 16, 64, 4096}) {
            std::string text;
            while (text.size() < 2000) text += line;
            const std::string before = text.substr(0, nulAt);
            text[nulAt] = '\0';
            LineCounter counter;
            std::size_t kept = 0;
            for (std::size_t at = 0; at < text.size(); at += pieceSize) {
                const std::size_t piece = std::min(pieceSize, text.size() - at);
                const std::size_t n = counter.Scan(text.data() + at, piece);
                kept += n;
                if (n < piece) break;
            }
            EXPECT_EQ(kept, nulAt) << nulAt << " " << pieceSize;
            EXPECT_EQ(counter.Lines(), Reference(before).size()) << nulAt << " " << pieceSize;
        }
    }
}

TEST(NtfLines, ANulEndsTheText) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab\r\n", "ab\r\n"},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("\0ab", 3), ""},
        {"", ""},
    };
    for (const auto& [text, before] : cases) EXPECT_EQ(BeforeNul(text), before);
}

}  // namespace
}  // namespace zondar
