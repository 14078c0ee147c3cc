// Draws the program icon and the splash picture into PNG files, which are committed in
// ui/resources so that building needs no fonts. Run: zondar_make_art OUTPUT_FOLDER

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The palette shared by both pictures; DrawTile takes paper, grid, road and ink from it, so the
// icon and the splash show the same map.
const QColor kTeal(0x1d, 0x5c, 0x63);
const QColor kPaper(0xfb, 0xfa, 0xf4);
const QColor kGrid(0xb8, 0xd4, 0xe3);
const QColor kRoad(0x9a, 0x9a, 0x9a);
const QColor kInk(0x1a, 0x1a, 0x1a);
const QColor kOrange(0xf0, 0x8a, 0x24);

// A Land-Line tile: grid, a road, buildings and a trig point, in a 256-unit square.
void DrawTile(QPainter& p, const QRectF& tile, qreal lineScale) {
    // save and restore bracket the clip, pens and brushes, so the caller's painter state comes
    // back unchanged; Icon relies on this to draw its frame afterwards.
    p.save();
    p.setClipRect(tile);
    p.fillRect(tile, kPaper);
    p.setPen(QPen(kGrid, 3 * lineScale));
    // Three inner lines each way, at the quarters, cut the tile into a 4 x 4 grid; the outer edge
    // is left to the caller's frame.
    for (int i = 1; i < 4; ++i) {
        const qreal x = tile.left() + tile.width() * i / 4;
        const qreal y = tile.top() + tile.height() * i / 4;
        p.drawLine(QPointF(x, tile.top()), QPointF(x, tile.bottom()));
        p.drawLine(QPointF(tile.left(), y), QPointF(tile.right(), y));
    }
    // Maps fractions of the tile to painter coordinates: (0.5, 0.5) of the icon's tile (34, 34,
    // 188, 188) gives 34 + 188 * 0.5 = 128 each way. Fractions below 0 or above 1 reach past the
    // tile and are cut off by the clip.
    const auto at = [&](qreal u, qreal v) {
        return QPointF(tile.left() + tile.width() * u, tile.top() + tile.height() * v);
    };
    QPainterPath road;
    road.moveTo(at(-0.05, 0.78));
    road.cubicTo(at(0.3, 0.70), at(0.45, 0.35), at(1.05, 0.25));
    // The road is stroked twice, wide grey and then narrower paper over it, which leaves two grey
    // edges of (22 - 12) / 2 = 5 units each.
    p.setPen(QPen(kRoad, 22 * lineScale, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(road);
    p.setPen(QPen(kPaper, 12 * lineScale, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(road);
    // Both buildings share the ink outline and the fill: first the L-shaped outline, then the
    // rectangle.
    p.setPen(QPen(kInk, 7 * lineScale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(0xe8, 0xd9, 0xc4));
    p.drawPolygon(QPolygonF({at(0.10, 0.12), at(0.42, 0.12), at(0.42, 0.30), at(0.28, 0.30),
                             at(0.28, 0.45), at(0.10, 0.45)}));
    p.drawRect(QRectF(at(0.58, 0.50), at(0.86, 0.72)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.drawPolygon(QPolygonF({at(0.20, 0.62), at(0.28, 0.76), at(0.12, 0.76)}));
    p.restore();
}

// Everything is drawn in a 256-unit square scaled to `size`, so a 32-pixel icon uses a factor of
// 32 / 256 = 0.125.
QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    // Small icons get bolder lines so that they still read at 32 pixels.
    const qreal lineScale = size <= 32 ? 1.6 : (size <= 48 ? 1.3 : 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 36, 36);
    // The frame is drawn after the tile, so it covers the tile's clipped edges.
    DrawTile(p, QRectF(34, 34, 188, 188), lineScale);
    p.setPen(QPen(kInk, 4 * lineScale));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(34, 34, 188, 188));
    // The arrow: from the map to the drawing.
    p.setPen(QPen(Qt::white, 8));
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(196, 196), 50, 50);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The arrow is symmetric about y = 196: its shaft runs from x 168 to 196 between y 184 and
    // 208, and its head goes from 166 to 226 with the point at x 226.
    p.drawPolygon(
        QPolygonF({QPointF(168, 184), QPointF(196, 184), QPointF(196, 166), QPointF(226, 196),
                   QPointF(196, 226), QPointF(196, 208), QPointF(168, 208)}));
    return image;
}

QImage Splash() {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The family is asked for by name, so the text depends on the fonts of the machine that runs
    // the tool.
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(36);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(title);
    p.setPen(kTeal);
    p.drawText(QPointF(18, 54), QStringLiteral("ZONDAR"));
    // The rule runs from x 18 to 282, the same right edge as the tile at 200 + 82.
    p.fillRect(QRectF(18, 66, 264, 3), kOrange);

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(kInk);
    p.drawText(QPointF(18, 92), QStringLiteral("OS Land-Line to DXF translator"));
    line.setBold(true);
    p.setFont(line);
    p.setPen(kTeal);
    p.drawText(QPointF(18, 112), QStringLiteral("Version " ZONDAR_VERSION));

    // A corner of a tile; the bottom left stays free for the program icon that the window
    // lays over the picture.
    const QRectF tile(200, 104, 82, 82);
    // The tile is faded to 0.6 and drawn with half-width lines to suit its 82 units; the opacity
    // goes back to 1 before the frame.
    p.setOpacity(0.6);
    DrawTile(p, tile, 0.5);
    p.setOpacity(1.0);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(tile);
    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    // Exit code 2 means wrong usage, 1 a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zondar_make_art OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (int size : {32, 48, 256}) {
        // The save comes before `&& ok`, so each file is still written after an earlier one
        // failed.
        ok = Icon(size).save(folder + QStringLiteral("/zondar-%1.png").arg(size)) && ok;
    }
    ok = Splash().save(folder + QStringLiteral("/splash.png")) && ok;
    if (!ok) std::fprintf(stderr, "zondar_make_art: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
