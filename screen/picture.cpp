// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QResource>
#include <QtEndian>
#include <cstring>

// Supplies background pixmaps from two sources: raw pixels embedded in the program's resources,
// and JPEG files on disk. The embedded picture is checked and converted on the first call and then
// shared; if a check fails, the null pixmap is what gets kept. The file functions report failure
// by throwing toolkit::Error with the path in native form.
QPixmap builtinPicture()
{
    // raw pixels, decoded from the JPEG when the program was built
    static const QPixmap picture = [] {
        const QResource raw(QStringLiteral(":/pictures/fon-builtin.rgb"));
        const uchar *data = raw.data();
        const qint64 size = raw.size();
        constexpr int header = 16;
        if (!data || raw.compressionAlgorithm() != QResource::NoCompression || size < header
            || std::memcmp(data, "MYSLRAW1", 8) != 0)
            return QPixmap();
        // A stored value above the int range turns negative here and is refused by the next check.
        const int width = int(qFromLittleEndian<quint32>(data + 8));
        const int height = int(qFromLittleEndian<quint32>(data + 12));
        // Four bytes per pixel must account for the whole resource exactly: 1024 x 768 needs 16 +
        // 3145728 = 3145744 bytes.
        if (width <= 0 || height <= 0 || size != header + qint64(width) * height * 4)
            return QPixmap();
        QImage image(data + header, width, height, width * 4, QImage::Format_RGB32);
        if (quintptr(data + header) % 4 != 0)
            image = image.copy(); // pixels of 32 bits want their own alignment
        return QPixmap::fromImage(image);
    }();
    return picture;
}

QPixmap loadPicture(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFile::exists(path))
        throw toolkit::Error(QStringLiteral("Не удаётся открыть файл %1").arg(shown));
    QImageReader reader(path, "jpeg");
    const QImage image = reader.read();
    if (image.isNull())
        throw toolkit::Error(QStringLiteral("Рисунок %1 не читается как JPEG: %2").arg(shown, reader.errorString()));
    return QPixmap::fromImage(image);
}

void checkPicture(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFile::exists(path))
        throw toolkit::Error(QStringLiteral("Не удаётся открыть файл %1").arg(shown));
    QImageReader reader(path, "jpeg");
    // A file with a sound header but damaged pixel data passes here, so loadPicture can still
    // throw for it.
    if (!reader.canRead() || !reader.size().isValid())
        throw toolkit::Error(QStringLiteral("Рисунок %1 не читается как JPEG: %2").arg(shown, reader.errorString()));
}
