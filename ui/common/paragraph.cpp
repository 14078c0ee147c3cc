/*
 * Escapes the text and wraps it in one styled HTML paragraph, so the label shows plain text at a
 * fixed line pitch.
 */
#include "ui/common/paragraph.h"

#include <QLabel>

namespace zondar::ui {

void SetParagraph(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(
        QStringLiteral("<p style=\"line-height: 13px; margin: 0; white-space: pre-wrap\">%1</p>")
            .arg(text.toHtmlEscaped()));
}

}  // namespace zondar::ui
