#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zondar {

// The vertices of the current line feature, each the text X, one blank, Y. The texts share one
// buffer, so a long line costs no allocation per vertex.
class VertexTextList {
public:
    void Append(std::string_view x, std::string_view y) {
        text_.append(x);
        text_.push_back(' ');
        text_.append(y);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    void clear() {
        text_.clear();
        ends_.clear();
    }

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace zondar
