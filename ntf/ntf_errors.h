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

// A format error whose reason the user is told after the line it names.
class NtfExplainedError : public NtfFormatError {
public:
    using NtfFormatError::NtfFormatError;
};

// The text ends before the reading is done: inside a record, or before the end-of-transfer
// record. The line named is the file's last.
class NtfEndOfFileError : public NtfExplainedError {
public:
    using NtfExplainedError::NtfExplainedError;
};

// An NTF file that cannot be opened or read; the message names the file and the reason.
class NtfReadError : public ShownError {
public:
    using ShownError::ShownError;
};

}  // namespace zondar
