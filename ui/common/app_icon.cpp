#include "ui/common/app_icon.h"

// The pictures are compiled into a static library, which must register them before use; the
// registration names a function outside any namespace.
static void RegisterPictures() { Q_INIT_RESOURCE(zondar); }

namespace zondar::ui {

namespace {

void EnsureResources() {
    static const bool registered = [] {
        RegisterPictures();
        return true;
    }();
    (void)registered;
}

}  // namespace

QIcon ProgramIcon() {
    EnsureResources();
    QIcon icon;
    for (int size : {32, 48, 256}) {
        icon.addFile(QStringLiteral(":/zondar/zondar-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QPixmap ProgramIconPixmap(int size) { return ProgramIcon().pixmap(size, size); }

QPixmap SplashPicture() {
    EnsureResources();
    return QPixmap(QStringLiteral(":/zondar/splash.png"));
}

}  // namespace zondar::ui
