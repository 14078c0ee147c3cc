#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/site_box.h"

namespace zondar {

struct CliOptions {
    std::vector<std::string> inputs;  // tiles; with --box, tiles and folders of tiles
    std::string output;  // -o: the DXF file of one input or of a merge, the folder of several
    bool merge = false;  // --merge: one drawing from all the inputs
    std::optional<SiteBox> box;  // --box: only the tiles that meet it
    bool clip = false;           // --clip: the drawings cut to the box
    bool descriptive = false;
    bool quiet = false;
    int jobs = 0;  // 0: one per core
    bool help = false;
    bool version = false;
};

// A command line that cannot be understood; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

CliOptions ParseCommandLine(int argc, char** argv);
const char* UsageText();

}  // namespace zondar
