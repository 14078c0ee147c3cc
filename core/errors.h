#pragma once

#include <stdexcept>
#include <string>

namespace zondar {

// A field or record of the NTF file that cannot be read; the run adds the line number.
class NtfFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading the index of a line beyond the end of the file.
class NtfEndOfFileError : public NtfFormatError {
public:
    NtfEndOfFileError() : NtfFormatError("unexpected end of file") {}
};

// A file that cannot be opened, read or created; the message names the file and the reason.
class FileAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A write, flush or close of the DXF output failed; the message is the one shown to the user.
class DxfWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zondar
