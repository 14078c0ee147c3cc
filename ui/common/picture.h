#pragma once

#include <QPixmap>
#include <QWidget>

namespace zondar::ui {

// A picture drawn as it is, also while its window is disabled: the splash lies over a window
// that waits disabled, and a greyed splash would defeat its purpose.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(const QPixmap& pixmap, QWidget* parent = nullptr);

    const QPixmap& pixmap() const { return pixmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
};

}  // namespace zondar::ui
