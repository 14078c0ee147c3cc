#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/number_format.h"

namespace zondar {

// The vertices of the current line feature, each the text X, one blank, Y. The texts share one
// buffer, so a long line costs no allocation per vertex.
class VertexTextList {
public:
    void Append(std::string_view x, std::string_view y) {
        text_.append(x);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
        text_.append(y);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    // The same for two values, written as "0.00" straight into the shared buffer.
    void AppendValues(double x, double y) {
        AppendFixed2(text_, x);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
        AppendFixed2(text_, y);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    std::size_t size() const { return ends_.size() / 2; }
    bool empty() const { return ends_.empty(); }
    std::string_view X(std::size_t i) const { return Part(2 * i); }
    std::string_view Y(std::size_t i) const { return Part(2 * i + 1); }
    void clear() {
        text_.clear();
        ends_.clear();
    }

private:
    std::string_view Part(std::size_t k) const {
        const std::uint32_t begin = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(text_).substr(begin, ends_[k] - begin);
    }

    std::string text_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace zondar
