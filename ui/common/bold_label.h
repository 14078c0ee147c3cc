#pragma once

#include <QLabel>

namespace zondar::ui {

// A label whose bold text stays bold in a bitmap font. Qt cannot embolden a bitmap strike, so
// the text is struck twice, one pixel apart, as the classic raster fonts were emboldened.
class BoldLabel : public QLabel {
    Q_OBJECT
public:
    explicit BoldLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Overstrike() const;
};

}  // namespace zondar::ui
