#pragma once

#include <QDialog>

class QPushButton;

namespace zondar::ui {

// The About box: the program icon, name, description, version and terms of use. It has no
// buttons in its title bar; OK closes it.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ButtonOKClick();

    QPushButton* ButtonOK;
};

}  // namespace zondar::ui
