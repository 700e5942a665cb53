// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's background pictures: calm, child-friendly scenes of a
// sky, hills and a few puzzle shapes. Run once after changing the drawing:
//   build/program/../tools/make-pictures assets/pictures
// writes fon800.jpg, fon1024.jpg, fon.jpg and fon-builtin.jpg there.
//   make-pictures --icons assets/icons
// draws the program's icon: myslebor.svg and myslebor-N.png (N = 16 .. 256),
// all from one list of shapes.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Draws two sets of pictures, chosen by the arguments of main. Without the icon switch, main runs
// a table of jobs through scene, which layers sky, sun, clouds, hills and stars on one QPainter
// and adds ornaments on request. With it, writeIcons takes the shapes listed by iconShapes through
// two renderers, iconSvg for text and iconImage for pixels, so a change to the list reaches both.
// The renderers repeat the corner radius and the round line ends, which must be kept equal by
// hand.
struct Palette {
    QColor skyTop, skyBottom, hillFar, hillNear, sun;
};

void drawCloud(QPainter &p, QPointF at, qreal s)
{
    p.setPen(Qt::NoPen);
    // The white is partly transparent, so the sky shows through, and the places where the three
    // ellipses overlap come out denser.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(at, 40 * s, 22 * s);
    p.drawEllipse(at + QPointF(34 * s, -10 * s), 34 * s, 26 * s);
    p.drawEllipse(at + QPointF(70 * s, 0), 38 * s, 20 * s);
}

void drawStar(QPainter &p, QPointF c, qreal r, QColor colour)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Alternating radii make five tips and five notches from ten points.
        const qreal rr = (i % 2) ? r * 0.45 : r;
        const qreal a = M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() - rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void drawGrid(QPainter &p, QRectF r, int n)
{
    // a small logic grid with a few marks
    p.setPen(QPen(QColor(128, 0, 0, 90), 2));
    p.setBrush(QColor(255, 255, 240, 120));
    p.drawRoundedRect(r, 6, 6);
    const qreal cw = r.width() / n, ch = r.height() / n;
    for (int i = 1; i < n; ++i) {
        p.drawLine(QPointF(r.left() + i * cw, r.top()), QPointF(r.left() + i * cw, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + i * ch), QPointF(r.right(), r.top() + i * ch));
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size follows the cell: a 90 pixel grid of three has 30 pixel cells and 18 pixel marks.
    // The marks take their colour from the pen set for the grid lines.
    f.setPixelSize(int(ch * 0.6));
    f.setBold(true);
    p.setFont(f);
    const char *marks = "+--" "-+-" "--+";
    for (int i = 0; i < 9 && i < n * n; ++i)
        p.drawText(QRectF(r.left() + (i % n) * cw, r.top() + (i / n) * ch, cw, ch), Qt::AlignCenter,
                   QString(QChar::fromLatin1(marks[i])));
}

QImage scene(int w, int h, const Palette &pal, quint32 seed, bool ornaments)
{
    // The pixels start uninitialised; the sky's fillRect covers the whole picture before anything
    // is blended over it.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = h / 768.0;

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, pal.skyTop);
    sky.setColorAt(1, pal.skyBottom);
    p.fillRect(img.rect(), sky);

    QRadialGradient glow(QPointF(w * 0.86, h * 0.16), 120 * s);
    glow.setColorAt(0, pal.sun);
    glow.setColorAt(0.55, pal.sun);
    // The glow is solid to 55% of its radius, then fades to the same colour at zero alpha exactly
    // where the ellipse ends, so no edge shows.
    glow.setColorAt(1, QColor(pal.sun.red(), pal.sun.green(), pal.sun.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w * 0.86, h * 0.16), 120 * s, 120 * s);

    QRandomGenerator rng(seed);
    for (int i = 0; i < 4; ++i)
        drawCloud(p, QPointF(w * (0.08 + 0.22 * i) + rng.bounded(40), h * (0.08 + 0.05 * (i % 2))), s * (0.8 + 0.1 * (i % 3)));

    QPainterPath far;
    far.moveTo(0, h * 0.78);
    far.cubicTo(w * 0.25, h * 0.64, w * 0.45, h * 0.84, w * 0.7, h * 0.72);
    far.cubicTo(w * 0.85, h * 0.66, w * 0.95, h * 0.74, w, h * 0.7);
    // The path runs down to the bottom corners so that the area under the curve is filled. No
    // outline appears because the pen is still off from the steps before.
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.setBrush(pal.hillFar);
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, h * 0.9);
    near.cubicTo(w * 0.3, h * 0.8, w * 0.6, h * 0.98, w, h * 0.86);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.setBrush(pal.hillNear);
    p.drawPath(near);

    // Star centres stay in the top 55% of the picture, above both hills, whose curves have no
    // control point higher than 64% of the way down. Radii run from 6 to 13 before scaling.
    for (int i = 0; i < 9; ++i)
        drawStar(p, QPointF(rng.bounded(w), rng.bounded(int(h * 0.55))), (6 + rng.bounded(8)) * s,
                 QColor(255, 215, 90, 150));
    if (!ornaments) { // screens with controls over them: nothing that looks like one
        // The ornaments take no random numbers, so leaving them out does not change the clouds or
        // stars of a seed.
        p.end();
        return img;
    }
    drawGrid(p, QRectF(w * 0.05, h * 0.58, 90 * s, 90 * s), 3);

    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(int(54 * s));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(128, 0, 0, 60));
    p.drawText(QRectF(w * 0.78, h * 0.56, 120 * s, 120 * s), Qt::AlignCenter, QStringLiteral("?"));
    p.end();
    return img;
}

} // namespace

// The icon: a logic grid with its "+" signs under a light bulb, on a
// rounded yellow square. Coordinates on a 256 x 256 canvas.
struct Shape {
    // A new kind needs a case in both iconSvg and iconImage.
    enum Kind { RoundRect, Rect, Circle, Line } kind;
    qreal x1, y1, x2, y2; // rect: left, top, width, height; circle: centre, radius; line: ends
    const char *fill;     // nullptr: none
    // Unlike fill, this is used without a test for nullptr, so every shape has to name a colour.
    const char *stroke;
    qreal width;
};

// List order is paint order: later shapes cover earlier ones, so the background square comes first
// and the bulb last.
std::vector<Shape> iconShapes()
{
    std::vector<Shape> s{
        {Shape::RoundRect, 12, 12, 232, 232, "#ffe9a8", "#800000", 10},
        {Shape::Rect, 36, 76, 150, 150, "#ffffe1", "#800000", 8},
        {Shape::Line, 86, 76, 86, 226, nullptr, "#800000", 6},
        {Shape::Line, 136, 76, 136, 226, nullptr, "#800000", 6},
        {Shape::Line, 36, 126, 186, 126, nullptr, "#800000", 6},
        {Shape::Line, 36, 176, 186, 176, nullptr, "#800000", 6},
    };
    // "+" on the diagonal, "-" beside it
    for (int i = 0; i < 3; ++i) {
        // Cells are 50 wide and the grid starts at (36, 76), so the first centre is (61, 101) and
        // the next (111, 151). Arms of 15 plus the round ends of a 9 wide stroke stay inside the
        // cell.
        const qreal cx = 61 + 50 * i, cy = 101 + 50 * i;
        s.push_back({Shape::Line, cx - 15, cy, cx + 15, cy, nullptr, "#800000", 9});
        s.push_back({Shape::Line, cx, cy - 15, cx, cy + 15, nullptr, "#800000", 9});
    }
    // Pairs are column, then row: {2, 1} gives the centre (161, 151). With the diagonal this marks
    // six cells and leaves three blank, among them the top right one, which the bulb partly
    // covers.
    for (auto [c, r] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{0, 2}}) {
        const qreal cx = 61 + 50 * c, cy = 101 + 50 * r;
        s.push_back({Shape::Line, cx - 13, cy, cx + 13, cy, nullptr, "#a05050", 8});
    }
    s.push_back({Shape::Circle, 196, 62, 40, 0, "#ffd84d", "#800000", 8});
    // The base starts at y = 100 while the bulb reaches down to 62 + 40 = 102, so the two overlap
    // and leave no gap.
    s.push_back({Shape::Rect, 184, 100, 24, 20, "#b0b0b0", "#800000", 6});
    return s;
}

QString iconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n");
    for (const Shape &sh : iconShapes()) {
        // The two colours fill %1 and %2 in one call, which leaves %3 for the width. The finished
        // text then goes into the last placeholder of the element below.
        const QString paint = QStringLiteral(" fill=\"%1\" stroke=\"%2\" stroke-width=\"%3\"")
                                  .arg(QLatin1String(sh.fill ? sh.fill : "none"), QLatin1String(sh.stroke)).arg(sh.width);
        switch (sh.kind) {
        case Shape::RoundRect:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"44\"%5/>\n").arg(sh.x1).arg(sh.y1).arg(sh.x2).arg(sh.y2).arg(paint);
            break;
        case Shape::Rect:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5/>\n").arg(sh.x1).arg(sh.y1).arg(sh.x2).arg(sh.y2).arg(paint);
            break;
        case Shape::Circle:
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4/>\n").arg(sh.x1).arg(sh.y1).arg(sh.x2).arg(paint);
            break;
        case Shape::Line:
            svg += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5 stroke-linecap=\"round\"/>\n").arg(sh.x1).arg(sh.y1).arg(sh.x2).arg(sh.y2).arg(paint);
            break;
        }
    }
    return svg + QStringLiteral("</svg>\n");
}

QImage iconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    // A new image holds undefined pixels; clearing it keeps the area outside the rounded square
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes keep their 256 unit coordinates and the painter shrinks them, strokes included: at
    // size 16 the 10 wide border becomes 0.625 pixels.
    p.scale(size / 256.0, size / 256.0);
    for (const Shape &sh : iconShapes()) {
        p.setPen(QPen(QColor(QLatin1String(sh.stroke)), sh.width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(sh.fill ? QBrush(QColor(QLatin1String(sh.fill))) : Qt::NoBrush);
        switch (sh.kind) {
        case Shape::RoundRect: p.drawRoundedRect(QRectF(sh.x1, sh.y1, sh.x2, sh.y2), 44, 44); break;
        case Shape::Rect: p.drawRect(QRectF(sh.x1, sh.y1, sh.x2, sh.y2)); break;
        case Shape::Circle: p.drawEllipse(QPointF(sh.x1, sh.y1), sh.x2, sh.x2); break;
        case Shape::Line: p.drawLine(QPointF(sh.x1, sh.y1), QPointF(sh.x2, sh.y2)); break;
        }
    }
    return img;
}

// Returns the exit status for main: 1 at the first file that fails, without a message and with
// earlier files left in place, otherwise 0.
int writeIcons(const QDir &out)
{
    QFile svg(out.filePath(QStringLiteral("myslebor.svg")));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(iconSvg().toUtf8()) < 0)
        return 1;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        if (!iconImage(size).save(out.filePath(QStringLiteral("myslebor-%1.png").arg(size)), "PNG"))
            return 1;
    return 0;
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc > 2 && QLatin1String(argv[1]) == QLatin1String("--icons")) {
        // QFile and QImage do not create folders, so the target must exist before writeIcons opens
        // its first file.
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        return writeIcons(QDir(QString::fromLocal8Bit(argv[2])));
    }
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const Palette day{QColor(0xBF, 0xE3, 0xF7), QColor(0xFF, 0xFB, 0xE6), QColor(0xA8, 0xD8, 0x9A), QColor(0x7F, 0xC2, 0x76), QColor(0xFF, 0xE0, 0x7A)};
    const Palette warm{QColor(0xFF, 0xE9, 0xC7), QColor(0xFF, 0xFF, 0xE1), QColor(0xC9, 0xE4, 0xA6), QColor(0xA3, 0xD1, 0x85), QColor(0xFF, 0xC8, 0x6B)};
    const Palette calm{QColor(0xD9, 0xEC, 0xFA), QColor(0xFF, 0xFF, 0xE1), QColor(0xB6, 0xDD, 0xC4), QColor(0x93, 0xCB, 0xA6), QColor(0xFF, 0xE8, 0x9C)};
    struct Job { const char *name; int w, h; Palette pal; quint32 seed; bool ornaments; };
    // Both day pictures use seed 7 and so take the same random sequence, which keeps their scenes
    // alike at the two sizes.
    const Job jobs[] = {
        {"fon800.jpg", 800, 600, day, 7, true},
        {"fon1024.jpg", 1024, 768, day, 7, true},
        {"fon.jpg", 1024, 768, calm, 11, false},
        {"fon-builtin.jpg", 1024, 768, warm, 3, false},
    };
    for (const Job &j : jobs) {
        const QString path = out.filePath(QString::fromLatin1(j.name));
        if (!scene(j.w, j.h, j.pal, j.seed, j.ornaments).save(path, "JPEG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
