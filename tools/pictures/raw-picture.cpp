// SPDX-License-Identifier: GPL-3.0-or-later
// A build step: a JPEG decoded once, when the program is built, into the
// raw pixels the program shows, so that the picture built into the program
// costs no decoding when a screen first shows it.
//   raw-picture IN.jpg OUT.rgb
// OUT holds "MYSLRAW1", the width and the height (32-bit, little-endian),
// then the rows of QImage::Format_RGB32 pixels as they lie in memory on the
// machine that builds the program, which is the machine it is built for.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: raw-picture IN.jpg OUT.rgb\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "jpeg");
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "raw-picture: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out("MYSLRAW1");
    auto put = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    put(quint32(image.width()));
    put(quint32(image.height()));
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "raw-picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
