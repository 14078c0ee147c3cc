// Writes the BLOCKS section to a file (or standard output), for drawing the symbol sheet.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>

#include "dxf/block_library.h"
#include "dxf/dxf_writer.h"

int main(int argc, char** argv) {
    try {
        zondar::DxfWriter out;
        if (argc > 1) {
            out.Create(argv[1]);
        } else {
            out.Attach(STDOUT_FILENO, "standard output");
        }
        zondar::WriteBlocks(out);
        out.Close();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "dump_blocks: " << error.what() << "\n";
        return 1;
    }
}
