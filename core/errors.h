#pragma once

#include <stdexcept>
#include <string>

namespace zondar {

// A file of the job that is not translated as asked (its output would overwrite an input); the
// message says why and what to do, and is shown as it is.
class TranslationRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A tile whose records end before any section header: without its origin and scale there is
// nothing to draw, so it is a failure and leaves no drawing.
class MissingSectionHeader : public std::runtime_error {
public:
    explicit MissingSectionHeader(const std::string& ntfFileName)
        : std::runtime_error("NTF file " + ntfFileName + " holds no section header record") {}
};

// The job was asked to stop while a file was being translated.
class TranslationStopped : public std::runtime_error {
public:
    TranslationStopped() : std::runtime_error("the translation was stopped") {}
};

}  // namespace zondar
