/*
 * Supplies the built-in background and reads or checks JPEG files on disk. A file that is absent
 * or unreadable ends in toolkit::Error carrying its path, so callers have one exception type to
 * catch.
 */
#include "picture.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

QPixmap builtinPicture()
{
    // Loaded on the first call and shared afterwards; a QPixmap needs the application object to
    // exist by then.
    static const QPixmap picture(QStringLiteral(":/pictures/fon-builtin.jpg"));
    return picture;
}

QPixmap loadPicture(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFile::exists(path))
        throw toolkit::Error(QStringLiteral("Cannot open file %1").arg(shown));
    QImageReader reader(path, "jpeg");
    const QImage image = reader.read();
    if (image.isNull())
        throw toolkit::Error(QStringLiteral("Рисунок %1 не читается как JPEG: %2").arg(shown, reader.errorString()));
    return QPixmap::fromImage(image);
}

// Looks at the format and size without decoding the pixels, so it costs less than loadPicture but
// proves less.
void checkPicture(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFile::exists(path))
        throw toolkit::Error(QStringLiteral("Cannot open file %1").arg(shown));
    QImageReader reader(path, "jpeg");
    if (!reader.canRead() || !reader.size().isValid())
        throw toolkit::Error(QStringLiteral("Рисунок %1 не читается как JPEG: %2").arg(shown, reader.errorString()));
}
