#pragma once

#include <QLabel>
#include <QString>

namespace zondar::ui {

// A line of text that asks for no width of its own: a text too long for the room it is given
// is shortened in the middle, and the whole of it is its tooltip.
class ShortenedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ShortenedLabel(QWidget* parent = nullptr);

    void SetWholeText(const QString& text);
    const QString& WholeText() const { return whole_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Shorten();

    QString whole_;
};

}  // namespace zondar::ui
