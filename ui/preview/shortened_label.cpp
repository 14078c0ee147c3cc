/*
 * Shows a label's text shortened in the middle to fit its width, keeping the whole text apart from
 * the one shown. The text is shortened again when it is set, when the label is resized and when
 * its font changes. LabelWidth passes the font's measure to the shortening rule.
 */
#include "ui/preview/shortened_label.h"

#include <QEvent>
#include <QFontMetrics>

#include "window/path_shortening.h"
#include "window/preview_rules.h"

namespace zondar::ui {

namespace {

// Measures UTF-8 text in pixels with the label's font metrics, for ShortenedInMiddle.
class LabelWidth : public window::TextWidth {
public:
    explicit LabelWidth(const QFontMetrics& metrics) : metrics_(metrics) {}
    int Width(std::string_view utf8) override {
        return metrics_.horizontalAdvance(
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }

private:
    const QFontMetrics& metrics_;
};

}  // namespace

ShortenedLabel::ShortenedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // An Ignored horizontal policy lets a layout give the label any width, even one narrower than
    // its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ShortenedLabel::SetWholeText(const QString& text) {
    whole_ = text;
    Shorten();
}

// With a width of zero in both hints, the label never widens its layout.
QSize ShortenedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QSize ShortenedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

void ShortenedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Shorten();
}

void ShortenedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) Shorten();
}

void ShortenedLabel::Shorten() {
    const QFontMetrics metrics(font());
    LabelWidth measure(metrics);
    // The shortening rule works on UTF-8, so the text is converted there and back.
    const QByteArray whole = whole_.toUtf8();
    const std::string shown = window::ShortenedInMiddle(
        std::string_view(whole.constData(), static_cast<std::size_t>(whole.size())),
        contentsRect().width(), measure);
    const QString text = QString::fromStdString(shown);
    // The text is set only when it differs, which avoids a needless relayout and repaint.
    if (text != QLabel::text()) setText(text);
    // The tooltip is empty when the whole text fits, and holds the whole text when it is
    // shortened.
    setToolTip(text == whole_ ? QString() : whole_);
}

}  // namespace zondar::ui
