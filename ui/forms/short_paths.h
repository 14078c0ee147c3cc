#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStyledItemDelegate>

#include "window/path_shortening.h"

namespace zondar::ui {

// Widths as a font of the window draws them, for the shortening of paths.
class FontTextWidth : public window::TextWidth {
public:
    explicit FontTextWidth(const QFontMetrics& metrics) : metrics_(metrics) {}
    int Width(std::string_view utf8) override;

private:
    QFontMetrics metrics_;
};

// `path` shortened in the middle to fit `width` pixels in `metrics`, its file name kept.
QString ShortPath(const QString& path, int width, const QFontMetrics& metrics);

// Draws each item of a list of paths shortened to the list's width; the item keeps the whole
// path as its text.
class ShortPathDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace zondar::ui
