// The preview of a drawing: what it draws and where, the layers it hides, the view the user
// moves, the picture it saves, and how the window offers it after a job.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "core/measure_text.h"
#include "ui/forms/main.h"
#include "ui/preview/picture_size_dialog.h"
#include "ui/preview/preview_link.h"
#include "ui/preview/preview_tiles.h"
#include "ui/preview/preview_view.h"
#include "ui/preview/preview_window.h"
#include "ui/preview/scene_painter.h"
#include "ui/preview/shortened_label.h"
#include "ui_test_support.h"
#include "window/preview_rules.h"
#include "window/scene_drawing.h"

using namespace zondar;
using namespace zondar::ui;
using namespace zondar::ui::test;

namespace {

// The test tile's square is 500 m from 530000 180000; its file units are centimetres.
constexpr double kOriginX = 530000;
constexpr double kOriginY = 180000;
constexpr double kSide = 500;

// A building line from 100 100 to 400 100, a coniferous tree at 250 250, a road name at
// 100 400, 3 m high, its digitised point the start of its baseline, the neat line around the
// square, a second tree at 400 250 and a second name at 450 100, both turned by 90 degrees.
QStringList KnownFeatures() {
    return {QStringLiteral("23000001        00010%"),
            QStringLiteral("2100000120002010000010000 040000010000 0%"),
            QStringLiteral("15000002        03720%"),
            QStringLiteral("2100000210001025000025000 0%"),
            QStringLiteral("11000003100005HELLO0%"),
            QStringLiteral("120003030000000%"),
            QStringLiteral("2100000310001010000040000 0%"),
            QStringLiteral("23000004        05730%"),
            QStringLiteral("2100000420005000000000000 050000000000 050000050000 000000050000 "
                           "000000000000 0%"),
            QStringLiteral("15000005OR00090003720%"),
            QStringLiteral("2100000510001040000025000 0%"),
            QStringLiteral("11000006100004WEST0%"),
            QStringLiteral("120006030009000%"),
            QStringLiteral("2100000610001045000010000 0%")};
}

const QColor kRed(255, 0, 0);    // Building_outline
const QColor kGreen(0, 255, 0);  // Pos_Con_Tree
const QColor kBlue(0, 0, 255);   // Rd_Names

// Pixels of about `colour` (antialiased edges paler, but of its hue) within `radius` of `at`.
int PixelsOf(const QImage& image, QPointF at, int radius, const QColor& colour) {
    int count = 0;
    const QPoint centre = at.toPoint();
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y) {
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - colour.red()) +
                                 std::abs(pixel.green() - colour.green()) +
                                 std::abs(pixel.blue() - colour.blue());
            // Half way or more from white towards the colour.
            const int fromWhite =
                (255 - colour.red()) + (255 - colour.green()) + (255 - colour.blue());
            if (distance * 2 <= fromWhite) ++count;
        }
    }
    return count;
}

// The test tile with its origin moved east by `east` metres, as the next tile of a site.
void WriteTileEastOf(const QString& path, const QStringList& records, int east) {
    WriteTile(path, records);
    QByteArray tile = ReadBytes(path);
    tile.replace("0000530000", QByteArray::number(530000 + east).rightJustified(10, '0'));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(tile) == tile.size());
}

using zondar::window::PreviewScene;
using zondar::window::SceneBox;
using zondar::window::SceneView;

QPointF Pixel(const SceneView& view, double x, double y, QSizeF size) {
    return ToQPointF(view.ToPixels(x, y, ToViewSize(size)));
}

PlanePoint ScenePoint(const SceneView& view, QPointF pixel, QSizeF size) {
    return view.ToScene(ToViewPoint(pixel), ToViewSize(size));
}

SceneView Around(double x, double y, double pixelsPerMetre) {
    return {x - kOriginX, y - kOriginY, pixelsPerMetre};
}

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    FontTableMeasure measure_;
    QString tile_;

    QString Path(const QString& name) const { return dir_->path() + u'/' + name; }

    std::unique_ptr<PreviewWindow> OpenPreview() {
        auto window = std::make_unique<PreviewWindow>(measure_);
        window->ShowTiles({{{tile_}, Path(QStringLiteral("tile.dxf"))}}, true);
        window->View()->resize(400, 300);
        return window;
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        tile_ = Path(QStringLiteral("tile.ntf"));
        WriteTile(tile_, KnownFeatures());
    }

    // Each known feature seen close up: its pixels where the drawing puts it, in its layer's
    // colour, and none once its layer is hidden.
    void drawsEachFeatureWhereItBelongs_data() {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QPointF>("at");  // National Grid metres
        QTest::addColumn<double>("pixelsPerMetre");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QPointF>("empty");  // a point of the view where nothing is drawn

        QTest::newRow("building line")
            << "G8010001" << QPointF(530250, 180100) << 4.0 << kRed << QPointF(530250, 180110);
        // A point on the tree's figure, from the block library, at the insertion's scale.
        const BlockFigure* tree = nullptr;
        for (const BlockFigure& figure : BlockFigures()) {
            if (figure.name == "TREEC") tree = &figure;
        }
        QVERIFY(tree);
        const PlanePoint onTree = tree->strokes.front().points.front();
        QTest::newRow("symbol") << "G8010372"
                                << QPointF(530250 + 0.13 * onTree.x, 180250 + 0.13 * onTree.y)
                                << 40.0 << kGreen << QPointF(530250 + 3, 180250 - 3);
        // Turned counter-clockwise: the point (x, y) of the figure goes to (-y, x).
        QTest::newRow("turned symbol")
            << "G8010372" << QPointF(530400 - 0.13 * onTree.y, 180250 + 0.13 * onTree.x) << 40.0
            << kGreen << QPointF(530400 + 0.13 * onTree.y, 180250 - 0.13 * onTree.x);
        // The middle of the name: half its length along the baseline, half its height up.
        const double length = 3 * 5 * 0.6;
        QTest::newRow("name") << "G8011000" << QPointF(530100 + length / 2, 180401.5) << 20.0
                              << kBlue << QPointF(530100 + length / 2, 180398);
        // Turned up the page: its middle is left of the point and above it.
        const double west = 3 * 4 * 0.6;
        QTest::newRow("turned name") << "G8011000" << QPointF(530450 - 1.5, 180100 + west / 2)
                                     << 20.0 << kBlue << QPointF(530450 + 1.5, 180100 - west / 2);
    }
    void drawsEachFeatureWhereItBelongs() {
        QFETCH(QString, layer);
        QFETCH(QPointF, at);
        QFETCH(double, pixelsPerMetre);
        QFETCH(QColor, colour);
        QFETCH(QPointF, empty);
        const auto window = OpenPreview();
        QVERIFY(window->Scene());
        PreviewView* view = window->View();
        view->SetView(Around(at.x(), at.y(), pixelsPerMetre));
        const QSize size = view->size();
        const QPointF pixel = Pixel(view->View(), at.x() - kOriginX, at.y() - kOriginY, size);
        const QPointF none = Pixel(view->View(), empty.x() - kOriginX, empty.y() - kOriginY, size);

        const QImage picture = view->Picture(size);
        QVERIFY2(PixelsOf(picture, pixel, 2, colour) > 0, qPrintable(layer));
        QCOMPARE(PixelsOf(picture, none, 2, colour), 0);
        // The view on the screen draws the same, once complete.
        QTRY_VERIFY(view->Drawn());
        QCOMPARE(view->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 picture.convertToFormat(QImage::Format_RGB32));

        auto* layers = Child<QListWidget>(window.get(), "LayerList");
        const QList<QListWidgetItem*> items = layers->findItems(layer, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        items.front()->setCheckState(Qt::Unchecked);
        QCOMPARE(PixelsOf(view->Picture(size), pixel, 4, colour), 0);
        items.front()->setCheckState(Qt::Checked);
        QVERIFY(PixelsOf(view->Picture(size), pixel, 2, colour) > 0);
    }

    // The layers listed are those of the drawing, named as the job named them.
    void listsTheDrawingsLayersInItsNaming() {
        auto window = std::make_unique<PreviewWindow>(measure_);
        window->ShowTiles({{{tile_}, Path(QStringLiteral("tile.dxf"))}}, false);
        auto* layers = Child<QListWidget>(window.get(), "LayerList");
        QStringList names;
        for (int i = 0; i < layers->count(); ++i) names << layers->item(i)->text();
        QCOMPARE(names,
                 (QStringList{"Building_outline", "Neat_Lines", "Pos_Con_Tree", "Rd_Names"}));
        // The preview wrote nothing.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"tile.ntf"});
    }

    // Fit shows the tile's square whole and centred, after the user moved away.
    void fitShowsTheTilesSquare() {
        const auto window = OpenPreview();
        PreviewView* view = window->View();
        view->SetView(Around(530010, 180010, 50));
        Child<QPushButton>(window.get(), "ButtonFit")->click();
        const QSizeF size(view->size());
        const QPointF low = Pixel(view->View(), 0, 0, size);
        const QPointF high = Pixel(view->View(), kSide, kSide, size);
        QVERIFY(QRectF(QPointF(0, 0), size).contains(QRectF(low, high).normalized()));
        QVERIFY(high.x() - low.x() >= 0.9 * std::min(size.width(), size.height()));
        QCOMPARE((low + high) / 2, QPointF(size.width() / 2, size.height() / 2));
        // The neat line at each corner of the square, where the view puts it.
        const QImage picture = view->Picture(view->size());
        for (const QPointF& corner :
             {low, high, QPointF(low.x(), high.y()), QPointF(high.x(), low.y())}) {
            QVERIFY2(PixelsOf(picture, corner, 1, Qt::black) > 0,
                     qPrintable(QStringLiteral("%1 %2").arg(corner.x()).arg(corner.y())));
        }
        QCOMPARE(PixelsOf(picture, low - QPointF(4, -4), 2, Qt::black), 0);
        // The building line shows across the picture.
        const QPointF middle = Pixel(view->View(), 250, 100, size);
        QVERIFY(PixelsOf(view->Picture(view->size()), middle, 1, kRed) > 0);
    }

    // The wheel zooms about the cursor; a drag moves the drawing with the mouse; the grid
    // coordinates under the cursor are shown.
    void wheelDragAndCursor() {
        const auto window = OpenPreview();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        PreviewView* view = window->View();
        const QSizeF size(view->size());
        const QPointF cursor(100, 80);
        const PlanePoint before = ScenePoint(view->View(), cursor, size);
        const double scale = view->View().pixelsPerMetre;
        QWheelEvent wheel(cursor, view->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(view->View().pixelsPerMetre, scale * 1.25 * 1.25);
        const PlanePoint after = ScenePoint(view->View(), cursor, size);
        QVERIFY(std::abs(after.x - before.x) < 1e-6 && std::abs(after.y - before.y) < 1e-6);

        const QPointF start = Pixel(view->View(), 100, 100, size);
        QTest::mousePress(view, Qt::LeftButton, {}, start.toPoint());
        QTest::mouseMove(view, (start + QPointF(30, -20)).toPoint());
        QTest::mouseRelease(view, Qt::LeftButton, {}, (start + QPointF(30, -20)).toPoint());
        const QPointF moved = Pixel(view->View(), 100, 100, size);
        QCOMPARE(moved, start + QPointF(30, -20));

        // Sent to the view itself, where the platform would put a plain move.
        QMouseEvent hover(QEvent::MouseMove, moved, view->mapToGlobal(moved), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &hover);
        const QString shown = Child<QLabel>(window.get(), "LabelCursor")->text();
        QCOMPARE(shown, QStringLiteral("E 530100.00  N 180100.00"));

        // The keys: plus zooms about the middle, an arrow moves by an eighth, Home fits.
        const SceneView keyed = view->View();
        QTest::keyClick(view, Qt::Key_Plus);
        QCOMPARE(view->View().pixelsPerMetre, keyed.pixelsPerMetre * 1.25);
        QCOMPARE(view->View().centreX, keyed.centreX);
        const SceneView zoomed = view->View();
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->View().centreX, zoomed.centreX + size.width() / 8 / zoomed.pixelsPerMetre);
        QCOMPARE(view->View().centreY, zoomed.centreY);
        QTest::keyClick(view, Qt::Key_Home);
        QVERIFY(view->View() ==
                SceneView::Fitting(window->Scene()->Square(), ToViewSize(QSizeF(size))));
    }

    // Save picture writes a PNG of the size given, of what the view shows.
    void savesAPictureOfTheSizeGiven_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as shown") << QSize(400, 300);
        QTest::newRow("larger") << QSize(1200, 900);
        QTest::newRow("another shape") << QSize(321, 123);
    }
    void savesAPictureOfTheSizeGiven() {
        QFETCH(QSize, size);
        const auto window = OpenPreview();
        const QString path = Path(QStringLiteral("picture.png"));
        QVERIFY(window->SavePicture(path, size));
        QImage picture;
        QVERIFY(picture.load(path, "PNG"));
        QCOMPARE(picture.size(), size);
        // The view at the picture's size: the building line across its middle.
        SceneView view = window->View()->View();
        view.pixelsPerMetre *= std::min(size.width() / 400.0, size.height() / 300.0);
        QVERIFY(PixelsOf(picture, Pixel(view, 250, 100, QSizeF(size)), 1, kRed) > 0);
        QVERIFY(!window->SavePicture(Path(QStringLiteral("no/such/folder/picture.png")), size));
    }

    // A new width takes the height of the view's proportions, and the other way round, unless
    // the user unlocks them.
    void pictureSizeKeepsTheViewsProportionsUnlessUnlocked_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QSize>("asked");
        QTest::newRow("kept") << true << QSize(800, 600);
        QTest::newRow("unlocked") << false << QSize(800, 300);
    }
    void pictureSizeKeepsTheViewsProportionsUnlessUnlocked() {
        QFETCH(bool, keep);
        QFETCH(QSize, asked);
        QTimer::singleShot(0, [keep] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QVERIFY(Child<QCheckBox>(dialog, "CheckKeepProportions")->isChecked());
            Child<QCheckBox>(dialog, "CheckKeepProportions")->setChecked(keep);
            Child<QSpinBox>(dialog, "SpinWidth")->setValue(800);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(AskPictureSize(nullptr, QSize(400, 300)), std::optional<QSize>(asked));
    }

    // A picture drawn a slice at a time, each slice cut short as soon as it may be, is the
    // picture drawn at once.
    void slicesMakeTheWholePicture() {
        // Enough lines that a slice, which looks at the clock every 256 entities, is cut.
        const QString many = Path(QStringLiteral("many.ntf"));
        WriteTile(many, LineFeatures(1000) + KnownFeatures());
        auto window = std::make_unique<PreviewWindow>(measure_);
        window->ShowTiles({{{many}, Path(QStringLiteral("many.dxf"))}}, true);
        const PreviewScene* scene = window->Scene();
        QVERIFY(scene);
        const QSize size(600, 500);
        // The whole tile, and the lines close up.
        for (const SceneView& view : {SceneView::Fitting(scene->Square(), ToViewSize(QSizeF(size))),
                                      Around(530020, 180070, 5)}) {
            QImage whole(size, QImage::Format_RGB32);
            whole.fill(Qt::white);
            QPainter wholePainter(&whole);
            ScenePainter(*scene, {}, view, QSizeF(size)).PaintAll(wholePainter);
            wholePainter.end();

            QImage sliced(size, QImage::Format_RGB32);
            sliced.fill(Qt::white);
            QPainter slicedPainter(&sliced);
            ScenePainter painter(*scene, {}, view, QSizeF(size));
            int slices = 1;
            // A deadline already passed.
            while (!painter.Paint(slicedPainter, QDeadlineTimer::current() - 1000)) ++slices;
            slicedPainter.end();
            QVERIFY2(slices > 1, qPrintable(QString::number(view.pixelsPerMetre)));
            QVERIFY(sliced == whole);
        }
    }

    // A drawing of several tiles: each tile read adds its entities and its square, and a tile
    // that cannot be read, or fails part way, adds nothing and is named.
    void drawingOfSeveralTiles_data() {
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<int>("polylines");
        QTest::addColumn<double>("width");  // of the square shown, in metres
        QTest::addColumn<QString>("notShown");
        QTest::addColumn<double>("origin");  // the easting of the first tile read

        QTest::newRow("two tiles")
            << QStringList{"tile.ntf", "east.ntf"} << 2 + 3 << 1000.0 << QString() << kOriginX;
        QTest::newRow("a tile that is not there") << QStringList{"tile.ntf", "gone.ntf", "east.ntf"}
                                                  << 2 + 3 << 1000.0 << "gone.ntf" << kOriginX;
        QTest::newRow("a tile cut short")
            << QStringList{"tile.ntf", "short.ntf"} << 2 << 500.0 << "short.ntf" << kOriginX;
        QTest::newRow("a tile cut short first")
            << QStringList{"short.ntf", "east.ntf"} << 3 << 500.0 << "short.ntf" << kOriginX + 500;
    }
    void drawingOfSeveralTiles() {
        QFETCH(QStringList, tiles);
        QFETCH(int, polylines);
        QFETCH(double, width);
        QFETCH(QString, notShown);
        QFETCH(double, origin);
        WriteTileEastOf(Path(QStringLiteral("east.ntf")), LineFeatures(3), 500);
        WriteTileEastOf(Path(QStringLiteral("short.ntf")), LineFeatures(3), 1000);
        QByteArray cut = ReadBytes(Path(QStringLiteral("short.ntf")));
        cut.truncate(cut.indexOf("99END"));
        QFile file(Path(QStringLiteral("short.ntf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(cut) == cut.size());
        file.close();

        QStringList paths;
        for (const QString& tile : tiles) paths << Path(tile);
        auto window = std::make_unique<PreviewWindow>(measure_);
        window->ShowTiles({{paths, Path(QStringLiteral("site.dxf"))}}, true);
        const PreviewScene* scene = window->Scene();
        QVERIFY(scene);
        QCOMPARE(scene->Polylines().size(), static_cast<std::size_t>(polylines));
        QCOMPARE(static_cast<double>(scene->Square().Width()), width);
        QCOMPARE(static_cast<double>(scene->Square().Height()), 500.0);
        const QString status = Child<ShortenedLabel>(window.get(), "LabelStatus")->WholeText();
        QCOMPARE(status.contains(QStringLiteral("not shown")), !notShown.isEmpty());
        if (!notShown.isEmpty()) QVERIFY2(status.contains(notShown), qPrintable(status));
        QCOMPARE(scene->Origin().x, origin);
        // Every entity kept lies in a square shown.
        const SceneBox& square = scene->Square();
        for (const SceneBox& box : scene->PolylineBoxes()) {
            QVERIFY(box.x0 >= square.x0 && box.x1 <= square.x1 && box.y0 >= square.y0 &&
                    box.y1 <= square.y1);
        }
    }

    // A box dragged with Shift over the preview of a batch or of a merged drawing, saved through
    // its button and dialog: the same bytes as ntf2dxf --merge --box --clip of the job's tiles,
    // of which the one the box does not meet is left out.
    void savesTheBoxDraggedAsNtf2dxfClipsIt_data() {
        QTest::addColumn<QList<QStringList>>("drawings");
        QTest::newRow("a batch") << QList<QStringList>{{"tile.ntf"}, {"east.ntf"}, {"far.ntf"}};
        QTest::newRow("a merged drawing")
            << QList<QStringList>{{"tile.ntf", "east.ntf", "far.ntf"}};
    }
    void savesTheBoxDraggedAsNtf2dxfClipsIt() {
        QFETCH(QList<QStringList>, drawings);
        WriteTileEastOf(Path(QStringLiteral("east.ntf")), LineFeatures(3), 500);
        WriteTileEastOf(Path(QStringLiteral("far.ntf")), LineFeatures(3), 1000);
        QList<PreviewTile> tiles;
        QStringList jobTiles;
        for (const QStringList& drawing : drawings) {
            QStringList paths;
            for (const QString& tile : drawing) paths << Path(tile);
            jobTiles << paths;
            tiles.append({paths, Path(QFileInfo(drawing.first()).baseName() + ".dxf")});
        }
        PreviewWindow window(measure_);
        window.ShowTiles(tiles, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PreviewView* view = window.View();
        auto* save = Child<QPushButton>(&window, "ButtonSaveBox");
        QVERIFY(!save->isEnabled());
        view->SetView(Around(530500, 180250, 0.5));
        QTRY_VERIFY(view->Drawn());
        const QSizeF size(view->size());
        const QPoint from = Pixel(view->View(), 300, 50, size).toPoint();
        const QPoint to = Pixel(view->View(), 700, 450, size).toPoint();
        const QImage without = view->grab().toImage();

        const SceneView before = view->View();
        QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, to);
        QVERIFY2(view->View() == before, "a box drag does not pan");
        const std::optional<SiteBox> box = view->Box();
        QVERIFY(box);
        QVERIFY(std::abs(box->West - 530300) < 2 && std::abs(box->East - 530700) < 2);
        QVERIFY(std::abs(box->South - 180050) < 2 && std::abs(box->North - 180450) < 2);
        QVERIFY(save->isEnabled());
        QVERIFY(Child<QLabel>(&window, "LabelBox")
                    ->text()
                    .startsWith(QStringLiteral("Box ") + QString::fromStdString(box->Text())));
        // The box in its colour over the tiles: the middle of its top edge.
        const QImage with = view->grab().toImage();
        const QPointF top = (QPointF(from.x(), to.y()) + QPointF(to)) / 2;
        const QColor boxColour(window::kBoxColour.Red, window::kBoxColour.Green,
                               window::kBoxColour.Blue);
        QVERIFY(PixelsOf(with, top, 2, boxColour) > PixelsOf(without, top, 2, boxColour));

        const QString site = Path(QStringLiteral("site"));
        QString proposed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(site);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(QFileInfo(proposed).fileName(),
                 QFileInfo(tiles.first().dxfPath).completeBaseName() + "_site.dxf");
        const QString status = Child<ShortenedLabel>(&window, "LabelStatus")->WholeText();
        QVERIFY2(status.contains(QStringLiteral("from 2 tiles")), qPrintable(status));

        QString problem;
        const QString reference = Path(QStringLiteral("reference.dxf"));
        QVERIFY2(RunNtf2dxf(jobTiles, reference, true, &problem,
                            {QStringLiteral("--merge"), QStringLiteral("--box"),
                             QString::fromStdString(box->Text()), QStringLiteral("--clip")}),
                 qPrintable(problem));
        const QByteArray saved = ReadBytes(site + QStringLiteral(".dxf"));
        QVERIFY(!saved.isEmpty());
        QVERIFY(saved == ReadBytes(reference));

        // Escape takes the box away, and with it the saving.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->Box());
        QVERIFY(!save->isEnabled());
    }

    // The box belongs to its job: the same drawings offered again keep it; another job's
    // preview shows none, offers none to save, and notes none.
    void aBoxGoesWithItsJob() {
        const auto window = OpenPreview();
        const SiteBox box = SiteBox::FromCorners(530100, 180100, 530200, 180200);
        window->View()->SetBox(box);
        window->ShowTiles({{{tile_}, Path(QStringLiteral("tile.dxf"))}}, true);
        QVERIFY(window->View()->Box());
        window->ShowTiles({{{tile_}, Path(QStringLiteral("other.dxf"))}}, true);
        QVERIFY(!window->View()->Box());
        QVERIFY(!Child<QPushButton>(window.get(), "ButtonSaveBox")->isEnabled());
        QVERIFY(Child<QLabel>(window.get(), "LabelBox")->text().isEmpty());
        QVERIFY(!window->SaveBox(Path(QStringLiteral("site.dxf"))));
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("site.dxf"))));
    }

    // A box beside every tile of the job writes nothing and says why.
    void aBoxMeetingNoTileWritesNothing() {
        const auto window = OpenPreview();
        window->View()->SetBox(SiteBox::FromCorners(531000, 180000, 531400, 180300));
        const QString site = Path(QStringLiteral("site.dxf"));
        QVERIFY(!window->SaveBox(site));
        QVERIFY(!QFileInfo::exists(site));
        QCOMPARE(Child<ShortenedLabel>(window.get(), "LabelStatus")->WholeText(),
                 QStringLiteral("The box was not saved: no Land-Line tile meets the box "
                                "531000,180000,531400,180300."));
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files).size(), 1);  // the tile alone
    }

    // The preview reads the tile again, so it says when the tile is newer than the drawing.
    void saysWhenATileChangedSinceItsDrawing() {
        const QString drawing = Path(QStringLiteral("tile.dxf"));
        WriteTile(drawing, {});
        QFile file(drawing);
        QVERIFY(file.open(QIODevice::ReadWrite));
        for (const bool changed : {false, true}) {
            const QDateTime tileTime = QFileInfo(tile_).lastModified();
            QVERIFY(file.setFileTime(tileTime.addSecs(changed ? -60 : 60),
                                     QFileDevice::FileModificationTime));
            auto window = std::make_unique<PreviewWindow>(measure_);
            window->ShowTiles({{{tile_}, drawing}}, true);
            QVERIFY(window->Scene());
            QCOMPARE(Child<ShortenedLabel>(window.get(), "LabelStatus")
                         ->WholeText()
                         .contains(QStringLiteral("changed")),
                     changed);
        }
    }

    // Tiles deep in long folders: the preview asks for no more than the screen's room, its
    // status line gives up its middle and holds the whole text as its tooltip, and the empty
    // notes of the box and the pointer take no room.
    void fitsTheScreenWhateverThePaths() {
        const QString deep = Path(QString(120, u'x') + QStringLiteral("/received from supplier/") +
                                  QString(80, u'y'));
        QVERIFY(QDir().mkpath(deep));
        QStringList tiles;
        for (int i = 0; i < 4; ++i) {
            tiles << deep + QStringLiteral("/tile%1.ntf").arg(i);
            QVERIFY(QFile::copy(tile_, tiles.last()));
        }
        auto window = std::make_unique<PreviewWindow>(measure_);
        window->ShowTiles({{tiles, deep + QStringLiteral("/site.dxf")}}, true);
        QVERIFY(window->Scene());
        const QRect room = window->screen()->availableGeometry();
        QVERIFY2(window->width() <= room.width(), qPrintable(QString::number(window->width())));
        QVERIFY(window->minimumSizeHint().width() <= room.width());
        const auto* status = Child<ShortenedLabel>(window.get(), "LabelStatus");
        QVERIFY(status->WholeText().startsWith(deep + QStringLiteral("/site.dxf, from ")));
        QVERIFY(status->text().contains(QChar(0x2026)));
        QVERIFY(status->text().size() < status->WholeText().size());
        QCOMPARE(status->toolTip(), status->WholeText());
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <=
                status->contentsRect().width());
        for (const char* note : {"LabelBox", "LabelCursor"}) {
            QVERIFY2(Child<QLabel>(window.get(), note)->sizeHint().width() < 20, note);
        }
        // The drawing is fitted to the view on the screen: its square is in sight.
        const PreviewView* view = window->View();
        const SceneBox seen = view->View().Seen({double(view->width()), double(view->height())});
        QVERIFY(seen.x0 <= window->Scene()->Square().x0 && seen.x1 >= window->Scene()->Square().x1);
    }

    // A tile that cannot be read shows why, and no drawing.
    void saysWhyATileCannotBeShown() {
        auto window = std::make_unique<PreviewWindow>(measure_);
        window->ShowTiles({{{Path(QStringLiteral("gone.ntf"))}, Path(QStringLiteral("gone.dxf"))}},
                          true);
        QVERIFY(!window->Scene());
        QVERIFY(Child<ShortenedLabel>(window.get(), "LabelStatus")
                    ->WholeText()
                    .startsWith(QStringLiteral("The drawing cannot be shown: ")));
    }

    // The drawings a job leaves: those translated, in order, each shown from the tile that
    // wrote it last.
    void offersTheDrawingsAJobWrote_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("failed");
        QTest::addColumn<int>("translated");
        QTest::addColumn<QStringList>("offered");  // the inputs whose drawings are offered

        QTest::newRow("one tile") << QStringList{"/t/a.ntf"} << QStringList{} << 1
                                  << QStringList{"/t/a.ntf"};
        QTest::newRow("a batch with a failure")
            << QStringList{"/t/a.ntf", "/t/b.ntf", "/t/c.ntf"} << QStringList{"/t/b.ntf"} << 2
            << QStringList{"/t/a.ntf", "/t/c.ntf"};
        QTest::newRow("stopped after the second")
            << QStringList{"/t/a.ntf", "/t/b.ntf", "/t/c.ntf"} << QStringList{} << 2
            << QStringList{"/t/a.ntf", "/t/b.ntf"};
        QTest::newRow("one drawing written twice")
            << QStringList{"/t/a.ntf", "/u/a.ntf", "/t/c.ntf"} << QStringList{} << 3
            << QStringList{"/u/a.ntf", "/t/c.ntf"};
    }
    void offersTheDrawingsAJobWrote() {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, failed);
        QFETCH(int, translated);
        QFETCH(QStringList, offered);
        JobResult result;
        result.FilesAttempted = static_cast<int>(inputs.size());
        result.FilesTranslated = translated;
        for (const QString& input : failed) result.Failures.push_back({input.toStdString(), "x"});
        std::vector<std::string> paths;
        for (const QString& input : inputs) paths.push_back(input.toStdString());
        QStringList tiles;
        for (const PreviewTile& tile : PreviewTilesOf(paths, "/out", result)) {
            tiles << tile.ntfPaths;
            // One input writes the output as named, several write into it as a folder.
            QCOMPARE(tile.dxfPath, inputs.size() == 1
                                       ? QStringLiteral("/out")
                                       : QStringLiteral("/out/") +
                                             QFileInfo(tile.ntfPaths.value(0)).completeBaseName() +
                                             QStringLiteral(".dxf"));
        }
        QCOMPARE(tiles, offered);
    }

    // A merging job leaves one drawing, made of every tile that did not fail, in order.
    void aMergedDrawingIsPreviewedFromItsTiles() {
        JobResult result;
        result.FilesAttempted = 3;
        result.FilesTranslated = 2;
        result.Failures.push_back({"/maps/b.ntf", "Error reading NTF file at line 7"});
        const PreviewTile drawing = MergedPreviewTile({"/maps/a.ntf", "/maps/b.ntf", "/maps/c.ntf"},
                                                      "/out/site.dxf", result);
        QCOMPARE(drawing.dxfPath, QStringLiteral("/out/site.dxf"));
        QCOMPARE(drawing.ntfPaths, (QStringList{"/maps/a.ntf", "/maps/c.ntf"}));
    }

    // After a job the window offers the preview beside the folder link, without moving it;
    // for a batch the user picks the drawing.
    void windowOffersThePreviewAfterAJob() {
        FakeFileDialogs dialogs;
        FakeMessageBoxes boxes;
        TFormMain form(dialogs, boxes, 0);
        QTRY_VERIFY(form.isEnabled());
        const QString second = Path(QStringLiteral("second.ntf"));
        WriteTile(second, LineFeatures(3));
        dialogs.openAnswers << QStringList{tile_, second};
        Child<QPushButton>(&form, "ButtonSelectLLFile")->click();
        auto* link = Child<PreviewLink>(&form, "LabelPreview");
        auto* folder = Child<QLabel>(&form, "LabelOutputFolder");
        const QRect folderPlace = folder->geometry();
        QVERIFY(!link->isVisibleTo(&form));
        Child<QPushButton>(&form, "ButtonTranslate")->click();
        QVERIFY(link->isVisibleTo(&form));
        QCOMPARE(folder->geometry(), folderPlace);
        QVERIFY(link->geometry().right() < folderPlace.right() - folder->sizeHint().width());
        QVERIFY(!link->geometry().intersects(Child<QLabel>(&form, "LabelComplete")->geometry()));

        link->Open();
        PreviewWindow* preview = link->Window();
        QVERIFY(preview && preview->isVisible());
        auto* choice = Child<QComboBox>(preview, "TileChoice");
        QCOMPARE(choice->count(), 2);
        QCOMPARE(choice->itemText(0), QStringLiteral("tile.dxf"));
        QCOMPARE(preview->Scene()->Texts().size(), std::size_t{2});
        QVERIFY(preview->Load(1));
        QCOMPARE(preview->Scene()->Polylines().size(), std::size_t{3});
        QVERIFY(preview->Scene()->Texts().empty());
        // A closed preview holds no drawing; the link opens it again.
        preview->close();
        QVERIFY(!preview->Scene());
        link->Open();
        QVERIFY(preview->isVisible() && preview->Scene());
        QCOMPARE(preview->Scene()->Texts().size(), std::size_t{2});

        // A new selection withdraws the link.
        dialogs.openAnswers << QStringList{tile_};
        Child<QPushButton>(&form, "ButtonSelectLLFile")->click();
        QVERIFY(!link->isVisibleTo(&form));
    }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
