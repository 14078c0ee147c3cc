#pragma once

#include <stdexcept>
#include <string>

#include "drawing/shown_error.h"

namespace zondar {

// A field or record of the NTF file that cannot be read; the translation adds the line number.
class NtfFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading the index of a line beyond the end of the file.
class NtfEndOfFileError : public NtfFormatError {
public:
    NtfEndOfFileError() : NtfFormatError("unexpected end of file") {}
};

// An NTF file that cannot be opened or read; the message names the file and the reason.
class NtfReadError : public ShownError {
public:
    using ShownError::ShownError;
};

}  // namespace zondar
