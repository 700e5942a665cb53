// Draws the program's background pictures: calm, child-friendly scenes of a
// sky, hills and a few puzzle shapes. Run once after changing the drawing:
//   build/program/../tools/make-pictures assets/pictures
// writes fon800.jpg, fon1024.jpg, fon.jpg and fon-builtin.jpg there.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Paints layered landscapes in memory and saves them as JPEG files. main walks a table of jobs and
// hands the size, colours, seed and ornament switch of each to scene, which paints from back to
// front through the draw helpers on one QPainter. Pen, brush and font stay on that painter between
// calls, so a helper sets what it needs before it draws. Palette is filled by position, so main's
// initialisers depend on the order of its colours.
struct Palette {
    QColor skyTop, skyBottom, hillFar, hillNear, sun;
};

void drawCloud(QPainter &p, QPointF at, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(at, 40 * s, 22 * s);
    p.drawEllipse(at + QPointF(34 * s, -10 * s), 34 * s, 26 * s);
    p.drawEllipse(at + QPointF(70 * s, 0), 38 * s, 20 * s);
}

void drawStar(QPainter &p, QPointF c, qreal r, QColor colour)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius and odd ones at 0.45 of it, 36 degrees apart. The
        // first is at 90 degrees, and the minus before the sine turns it upwards because y grows
        // downwards: with r = 10 the path starts at (c.x, c.y - 10).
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
    f.setPixelSize(int(ch * 0.6));
    f.setBold(true);
    p.setFont(f);
    // The three literals join into one string of nine marks, read row by row: i = 5 is column 2,
    // row 1, a "-". The rows line up only for n = 3; a larger grid would get marks in its first
    // nine cells only.
    const char *marks = "+--" "-+-" "--+";
    for (int i = 0; i < 9 && i < n * n; ++i)
        p.drawText(QRectF(r.left() + (i % n) * cw, r.top() + (i / n) * ch, cw, ch), Qt::AlignCenter,
                   QString(QChar::fromLatin1(marks[i])));
}

QImage scene(int w, int h, const Palette &pal, quint32 seed, bool ornaments)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Sizes are given for a picture 768 pixels high; at 600 the factor is 0.78125, so the sun's
    // radius of 120 becomes 93.75.
    const qreal s = h / 768.0;

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, pal.skyTop);
    sky.setColorAt(1, pal.skyBottom);
    p.fillRect(img.rect(), sky);

    QRadialGradient glow(QPointF(w * 0.86, h * 0.16), 120 * s);
    glow.setColorAt(0, pal.sun);
    glow.setColorAt(0.55, pal.sun);
    glow.setColorAt(1, QColor(pal.sun.red(), pal.sun.green(), pal.sun.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w * 0.86, h * 0.16), 120 * s, 120 * s);

    // Clouds and stars draw from this one generator, so a fixed seed repeats the picture, and an
    // extra draw among the clouds would move the stars as well.
    QRandomGenerator rng(seed);
    for (int i = 0; i < 4; ++i)
        drawCloud(p, QPointF(w * (0.08 + 0.22 * i) + rng.bounded(40), h * (0.08 + 0.05 * (i % 2))), s * (0.8 + 0.1 * (i % 3)));

    QPainterPath far;
    far.moveTo(0, h * 0.78);
    far.cubicTo(w * 0.25, h * 0.64, w * 0.45, h * 0.84, w * 0.7, h * 0.72);
    far.cubicTo(w * 0.85, h * 0.66, w * 0.95, h * 0.74, w, h * 0.7);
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

    for (int i = 0; i < 9; ++i)
        drawStar(p, QPointF(rng.bounded(w), rng.bounded(int(h * 0.55))), (6 + rng.bounded(8)) * s,
                 QColor(255, 215, 90, 150));
    if (!ornaments) { // screens with controls over them: nothing that looks like one
        // Painting has to end before the image is returned, or the painter would still be active
        // on it.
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

int main(int argc, char *argv[])
{
    // Qt needs the application object before fonts can be used, and scene draws text.
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const Palette day{QColor(0xBF, 0xE3, 0xF7), QColor(0xFF, 0xFB, 0xE6), QColor(0xA8, 0xD8, 0x9A), QColor(0x7F, 0xC2, 0x76), QColor(0xFF, 0xE0, 0x7A)};
    const Palette warm{QColor(0xFF, 0xE9, 0xC7), QColor(0xFF, 0xFF, 0xE1), QColor(0xC9, 0xE4, 0xA6), QColor(0xA3, 0xD1, 0x85), QColor(0xFF, 0xC8, 0x6B)};
    const Palette calm{QColor(0xD9, 0xEC, 0xFA), QColor(0xFF, 0xFF, 0xE1), QColor(0xB6, 0xDD, 0xC4), QColor(0x93, 0xCB, 0xA6), QColor(0xFF, 0xE8, 0x9C)};
    struct Job { const char *name; int w, h; Palette pal; quint32 seed; bool ornaments; };
    const Job jobs[] = {
        {"fon800.jpg", 800, 600, day, 7, true},
        {"fon1024.jpg", 1024, 768, day, 7, true},
        {"fon.jpg", 1024, 768, calm, 11, false},
        {"fon-builtin.jpg", 1024, 768, warm, 3, false},
    };
    for (const Job &j : jobs) {
        const QString path = out.filePath(QString::fromLatin1(j.name));
        // The folder is not created here, so a missing one makes save fail. The first failure ends
        // the run; pictures already written stay.
        if (!scene(j.w, j.h, j.pal, j.seed, j.ornaments).save(path, "JPEG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
