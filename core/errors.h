#pragma once

#include <stdexcept>

namespace zondar {

// A file of the job that is not translated as asked (its output would overwrite an input); the
// message says why and what to do, and is shown as it is.
class TranslationRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The job was asked to stop while a file was being translated.
class TranslationStopped : public std::runtime_error {
public:
    TranslationStopped() : std::runtime_error("the translation was stopped") {}
};

}  // namespace zondar
