// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

#include "error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace toolkit {

namespace {

// Saves several files as one group, in two passes. The first writes each file's new bytes to a
// QSaveFile, which leaves the target alone, and keeps the target's old contents in memory. The
// second commits them one by one; when a commit fails, the later files are cancelled and the
// earlier ones put back. Failures leave as an Error naming the file, with a Russian reason worked
// out from errno, Qt's message or the free space.
Error notWritten(const QString &path, const QString &why)
{
    return Error(QStringLiteral("Файл %1 не записан: %2").arg(path, why));
}

// Why a file could not be written, in Russian: the system's reasons a
// school meets are said in words; where the system gives none («Unknown
// error» after a write the disk could not hold), the free space of the
// folder tells whether the disk is full.
QString reason(const QFileDevice &f, const QString &path, qint64 size, int error = 0)
{
    // the system's own error, when Qt did not keep its words
    if (error == ENOSPC || error == EFBIG)
        return QStringLiteral("на диске не хватило места");
    if (error == EDQUOT)
        return QStringLiteral("превышена квота на диске");
    const QString said = f.errorString();
    static const std::pair<const char *, const char *> known[] = {
        {"No space left on device", "на диске не хватило места"},
        {"File too large", "на диске не хватило места (файл больше, чем разрешено записать)"},
        {"Disk quota exceeded", "превышена квота на диске"},
        {"Permission denied", "нет прав на запись в эту папку"},
        {"Operation not permitted", "нет прав на запись в эту папку"},
        {"Read-only file system", "диск открыт только для чтения"},
        {"No such file or directory", "нет такой папки"},
        {"File name too long", "слишком длинное имя файла"},
        {"Input/output error", "ошибка чтения или записи на диске"},
    };
    // Matches the system's English wording anywhere in the message; unmatched text, such as
    // another language's, is returned as it stands at the end.
    for (const auto &[english, russian] : known)
        if (said.contains(QLatin1String(english)))
            return QString::fromUtf8(russian);
    if (said.isEmpty() || said == QLatin1String("Unknown error")) {
        const QStorageInfo disk(QFileInfo(path).absolutePath());
        // The margin is 64 KiB: a 10 KiB file with less than 74 KiB free counts as a full disk.
        if (disk.isValid() && disk.bytesAvailable() < size + 64 * 1024)
            return QStringLiteral("на диске не хватило места");
        return QStringLiteral("ошибка записи на диск (система не назвала причину)");
    }
    return said;
}

} // namespace

void saveFiles(const QList<std::pair<QString, QByteArray>> &files)
{
    // A throw in the first loop destroys these uncommitted files, which discards their temporary
    // data and leaves the targets as they were.
    std::vector<std::unique_ptr<QSaveFile>> out;
    std::vector<std::optional<QByteArray>> before; // what a file held, to put back
    for (const auto &[path, data] : files) {
        auto f = std::make_unique<QSaveFile>(path);
        if (!f->open(QIODevice::WriteOnly))
            throw notWritten(path, reason(*f, path, data.size()));
        errno = 0;
        // Flushing hands Qt's buffer to the system now, so a full disk can show here, before any
        // target is replaced.
        if (f->write(data) != data.size() || !f->flush()) {
            // Copied at once, since the calls below may change errno.
            const int error = errno;
            throw notWritten(path, f->error() == QFileDevice::NoError ? QStringLiteral("на диске не хватило места")
                                                                      : reason(*f, path, data.size(), error));
        }
        QFile old(path);
        // An existing empty file gives an empty array, not nullopt, so it is put back as empty
        // rather than removed.
        before.push_back(old.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(old.readAll()) : std::nullopt);
        out.push_back(std::move(f));
    }
    for (size_t i = 0; i < out.size(); ++i) {
        errno = 0;
        if (out[i]->commit())
            continue;
        const QString why = reason(*out[i], files[int(i)].first, files[int(i)].second.size(), errno);
        for (size_t j = i + 1; j < out.size(); ++j)
            out[j]->cancelWriting();
        QStringList unrestored;
        // Files before i already hold their new contents. With three files and a failure at i = 1,
        // file 2 is cancelled and file 0 is put back.
        for (size_t j = 0; j < i; ++j) {
            const QString &path = files[int(j)].first;
            try {
                if (before[j])
                    saveFile(path, *before[j]);
                else if (!QFile::remove(path))
                    unrestored << path;
            } catch (const Error &) {
                // Noted rather than passed on, so the remaining files still get their turn and the
                // final message can list this one.
                unrestored << path;
            }
        }
        QString text = why;
        if (!unrestored.isEmpty())
            text += QStringLiteral("; прежним не удалось вернуть: ") + unrestored.join(QStringLiteral(", "));
        throw notWritten(files[int(i)].first, text);
    }
}

} // namespace toolkit
