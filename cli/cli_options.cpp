/*
 * Turns the ntf2dxf command line into a CliOptions, or throws a UsageError whose message says what
 * is wrong. ParseCommandLine reads argv once, from left to right. It hands the values of -j and
 * --box to ParseJobs and ParseBox. Only after the whole line is read does it check the options
 * that need one another, so their order does not matter. Those checks are skipped when --help or
 * --version is asked for.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zondar {

namespace {

// The whole text must be the number. Text such as "4x", " 4" or "" fails, because the end is not
// reached or nothing parses, and so does a value too big for an int. A number that parses must lie
// between 1 and 1024: "0" and "1025" are refused.
int ParseJobs(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 1024) {
        throw UsageError("-j needs a number of files to translate at once, from 1 to 1024, not '" +
                         std::string(text) + "'");
    }
    return value;
}

// "E0,N0,E1,N1": two opposite corners in metres, in any order, with blanks around the numbers
// allowed, as a box copied from a list might have them.
SiteBox ParseBox(std::string_view text) {
    // This only builds the error and does not throw it, so each caller throws. The full text given
    // is quoted in every message.
    const auto wrong = [&](const std::string& what) {
        return UsageError("--box needs " + what +
                          " as E0,N0,E1,N1 in metres (such as 530100,180100,530600,180400), "
                          "not '" +
                          std::string(text) + "'");
    };
    // Holds at most four numbers. The count == 4 test below stops a fifth field before it is
    // stored: "1,2,3,4,5" fails on the 5.
    double numbers[4];
    std::size_t count = 0;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        // With no comma left, substr(0, npos) takes the rest, which makes the last field.
        std::string_view number = rest.substr(0, comma);
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
        // Only spaces are trimmed. A tab around a number makes the parse stop short of the end, so
        // it fails.
        double value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // This refuses an empty field, as in "1,,2,3" or a trailing comma. from_chars accepts
        // "inf" and "nan", so the isfinite test is what keeps them out.
        if (count == 4 || number.empty() || error != std::errc() ||
            end != number.data() + number.size() || !std::isfinite(value)) {
            throw wrong("two opposite corners of the box");
        }
        numbers[count++] = value;
        // The last field ends the loop. "1,2,3" leaves it with count 3, which the next test
        // refuses.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (count != 4) throw wrong("two opposite corners of the box");
    const SiteBox box = SiteBox::FromCorners(numbers[0], numbers[1], numbers[2], numbers[3]);
    // Corners that share an easting or a northing give a box with no area, such as "5,0,5,9", and
    // are refused.
    if (box.West == box.East || box.South == box.North) {
        throw wrong("a box of some width and height");
    }
    return box;
}

}  // namespace

// This is a string literal, so printing it needs no memory. Only the exit-status lines differ by
// platform.
const char* UsageText() {
    return "Usage: ntf2dxf [--descriptive] [-o PATH] [-j N] [-q] FILE...\n"
           "  or:  ntf2dxf --merge -o DXF [--descriptive] [-q] FILE...\n"
           "  or:  ntf2dxf [--merge] --box E0,N0,E1,N1 [--clip] [OPTION]... ARCHIVE...\n"
           "Translates Ordnance Survey Land-Line NTF tiles into release-12 DXF drawings.\n"
           "\n"
           "  -o PATH        with one FILE: the DXF file to write (default: FILE with its\n"
           "                 last four characters replaced by .dxf);\n"
           "                 with several: the folder for the DXF files (default: beside each\n"
           "                 FILE), each named after its FILE\n"
           "  --merge        one drawing, -o DXF, of all the FILEs in the order given, each\n"
           "                 placed as in its own drawing; the extents cover them all. A FILE\n"
           "                 that fails is left out and named; a FILE given twice, under any\n"
           "                 name, is refused before anything is written\n"
           "  --box E0,N0,E1,N1\n"
           "                 only the tiles whose squares meet this box of National Grid\n"
           "                 metres (two opposite corners, in any order); each ARCHIVE is a\n"
           "                 tile or a folder searched with its subfolders for *.ntf in any\n"
           "                 letter case, and only each tile's header is read to choose. The\n"
           "                 tiles go in the order of their full paths, each once; without\n"
           "                 --merge, -o is the folder for their drawings\n"
           "  --clip         cut the drawings to the box: a line ends where it crosses the\n"
           "                 edge, a symbol or name outside is left out, and the extents are\n"
           "                 the box\n"
           "  --descriptive  descriptive layer names (Building_outline) instead of the\n"
           "                 standard ones (G8010001)\n"
           "  -j N           translate N files at once (default: one per core; a merge\n"
           "                 translates them one after the other)\n"
           "  -q             no progress display\n"
           "  --help         show this text\n"
           "  --version      show the version\n"
           "\n"
           "Each drawing is written to NAME.dxf.XXXXXXXXXXXX.part beside it and renamed to\n"
           "NAME.dxf when it is complete: a tile that fails, Ctrl-C or a kill leave no drawing\n"
           "of that tile, and an earlier drawing of that name stays as it was. A .part file\n"
           "left by a power cut or kill -9 is safe to delete. Where no file can replace the\n"
           "drawing beside it (a folder the user may not write, another owner's drawing), the\n"
           "new drawing is written whole to the temporary folder first and then copied over\n"
           "the earlier one under a lock; only kill -9 or a power cut during that copy can\n"
           "leave the drawing cut short. A read-only drawing is not replaced.\n"
           "\n"
           "Exit status: 0 when every file was translated, 1 when any failed or no tile meets\n"
#ifdef _WIN32
           "the box, 2 for a usage error or a FILE given twice to --merge; after Ctrl-C,\n"
           "Ctrl-Break or a closed console, 0xC000013A (STATUS_CONTROL_C_EXIT).\n";
#else
           "the box, 2 for a usage error or a FILE given twice to --merge; after Ctrl-C, a\n"
           "kill or a closed terminal, that signal's (130, 143, 129); when standard error\n"
           "is a pipe that nobody reads any more, SIGPIPE's (141).\n";
#endif
}

// Any option given again replaces its earlier value; only inputs accumulate.
CliOptions ParseCommandLine(int argc, char** argv) {
    CliOptions options;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // This takes the next argument whatever it is. "-o -q" makes "-q" the output path, and an
        // option given last with no value fails.
        auto value = [&](std::string_view name) -> std::string {
            if (i + 1 >= argc) throw UsageError(std::string(name) + " needs a value");
            return argv[++i];
        };
        // After "--", every argument is a file, even "--help". A lone "-" and anything not
        // starting with '-' are files too.
        if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
            options.inputs.emplace_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--merge") {
            options.merge = true;
        } else if (arg == "--box") {
            options.box = ParseBox(value("--box"));
        } else if (arg.starts_with("--box=")) {
            options.box = ParseBox(arg.substr(6));
        } else if (arg == "--clip") {
            options.clip = true;
        } else if (arg == "--descriptive") {
            options.descriptive = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "-o") {
            options.output = value("-o");
            // Only the separate form can give an empty path: "-o" followed by "".
            if (options.output.empty()) throw UsageError("-o needs a path");
        } else if (arg.starts_with("-o")) {
            // This is the attached form: "-oout.dxf" gives "out.dxf". It is tested after the exact
            // "-o", so that a lone "-o" takes the next argument instead.
            options.output = std::string(arg.substr(2));
        } else if (arg == "-j") {
            options.jobs = ParseJobs(value("-j"));
        } else if (arg.starts_with("-j")) {
            // "-j4" gives 4, and "-j" followed by "0" is refused by ParseJobs.
            options.jobs = ParseJobs(arg.substr(2));
        } else {
            // Long spellings that are not listed, such as "--jobs", end up here.
            throw UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    // Testing help and version first lets "ntf2dxf --help" succeed with no files.
    if (!options.help && !options.version && options.inputs.empty()) {
        throw UsageError("no input file");
    }
    if (!options.help && !options.version && options.merge && options.output.empty()) {
        throw UsageError("--merge needs -o, the DXF file to write");
    }
    if (!options.help && !options.version && options.clip && !options.box) {
        throw UsageError("--clip needs --box, the box to cut the drawings to");
    }
    return options;
}

}  // namespace zondar
