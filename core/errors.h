#pragma once

#include <string>

#include "drawing/shown_error.h"

namespace zondar {

// A file of the job that is not translated as asked (its output would overwrite an input); the
// message says why and what to do.
class TranslationRefused : public ShownError {
public:
    using ShownError::ShownError;
};

// A tile whose records end before any section header: without its origin and scale there is
// nothing to draw, so it is a failure and leaves no drawing.
class MissingSectionHeader : public ShownError {
public:
    explicit MissingSectionHeader(const std::string& ntfFileName)
        : ShownError("NTF file " + ntfFileName + " holds no section header record") {}
};

// The job was asked to stop while a file was being translated. It is no failure, and so no
// std::exception: a handler of failures cannot take a stop for one and carry on.
class TranslationStopped {};

}  // namespace zondar
