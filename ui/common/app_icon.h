#pragma once

#include <QIcon>
#include <QPixmap>

namespace zondar::ui {

// The program icon in all its drawn sizes, for windows and the task bar.
QIcon ProgramIcon();
// The icon at one size in pixels.
QPixmap ProgramIconPixmap(int size);
// The 300 x 200 splash picture: the program's name, description and version on white.
QPixmap SplashPicture();

}  // namespace zondar::ui
