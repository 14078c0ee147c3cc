#pragma once

#include <QColor>
#include <QProxyStyle>
#include <QString>

class QWidget;

namespace zondar::ui {

// The platform's style, with the outline of every check box, radio button and check mark of a
// list drawn at least 3:1 against its ground, as the outline some dark themes give them
// (near the ground's own colour) cannot be seen.
class ReadableIndicators : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Installs ReadableIndicators over the application's style.
void UseReadableIndicators();

// The colour of a link on `widget`'s content ground, its theme's own when that reads at 4.5:1,
// else moved toward the text colour until it does.
QColor ReadableLinkColour(const QWidget* widget);
// The rich text of a link in that colour.
QString ReadableLink(const QWidget* widget, const QString& href, const QString& caption);

}  // namespace zondar::ui
