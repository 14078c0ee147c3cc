/*
 * Measures text with a Qt font for the window layer's path shortening, and uses that to fit paths
 * into a pixel width. ShortPath shortens one path. ShortPathDelegate shortens each list item as it
 * is drawn, measured against the other items of the same list. Only the style option's text is
 * changed, never the item's data.
 */
#include "ui/forms/short_paths.h"

#include <QAbstractItemModel>
#include <QStyle>
#include <string>
#include <vector>

namespace zondar::ui {

int FontTextWidth::Width(std::string_view utf8) {
    // The view need not end in a null, so its length is passed along with it.
    return metrics_.horizontalAdvance(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

QString ShortPath(const QString& path, int width, const QFontMetrics& metrics) {
    FontTextWidth measure(metrics);
    const QByteArray utf8 = path.toUtf8();
    return QString::fromStdString(window::ShortenPath(
        std::string_view(utf8.constData(), std::size_t(utf8.size())), width, measure));
}

void ShortPathDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The item's text stands between the style's margins on either side.
    const QStyle* style = option->widget ? option->widget->style() : nullptr;
    // Without a style, 3 pixels a side are assumed; with one, the focus frame's margin plus one
    // pixel.
    const int margin =
        style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, option, option->widget) + 1 : 3;
    // A folder that tells the path from another listed one of the same name stays in sight.
    std::vector<std::string> listed;
    if (const QAbstractItemModel* model = index.model()) {
        // Every row under the same parent is read on each paint, so drawing one item walks the
        // whole list.
        for (int row = 0; row < model->rowCount(index.parent()); ++row) {
            listed.push_back(model->index(row, 0, index.parent()).data().toString().toStdString());
        }
    }
    FontTextWidth measure(option->fontMetrics);
    option->text = QString::fromStdString(window::ShortenPathAmong(
        option->text.toStdString(), listed, option->rect.width() - 2 * margin, measure));
    // The text is already fitted, so the view's own eliding, which would cut it a second time, is
    // turned off.
    option->textElideMode = Qt::ElideNone;
}

}  // namespace zondar::ui
