// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

#include "error.h"

#include <QFile>
#include <QSaveFile>

#include <memory>
#include <optional>
#include <vector>

namespace toolkit {

namespace {

// Replaces a group of files in two passes. The first writes each file to a QSaveFile temporary and
// keeps the old contents in memory; the second commits them in order. If a commit fails, the rest
// are cancelled and the ones already committed are put back, then an Error naming the failed file
// is thrown.
Error notWritten(const QString &path, const QString &why)
{
    return Error(QStringLiteral("Файл %1 не записан: %2").arg(path, why));
}

} // namespace

void saveFiles(const QList<std::pair<QString, QByteArray>> &files)
{
    std::vector<std::unique_ptr<QSaveFile>> out;
    std::vector<std::optional<QByteArray>> before; // what a file held, to put back
    for (const auto &[path, data] : files) {
        auto f = std::make_unique<QSaveFile>(path);
        // A throw in this loop destroys the uncommitted QSaveFile objects, which discards their
        // temporaries and leaves the targets untouched.
        if (!f->open(QIODevice::WriteOnly))
            throw notWritten(path, f->errorString());
        // flush() pushes out buffered bytes, so a failed write shows up here and not during the
        // commits.
        if (f->write(data) != data.size() || !f->flush())
            throw notWritten(path, f->error() == QFileDevice::NoError ? QStringLiteral("на диске не хватило места")
                                                                      : f->errorString());
        QFile old(path);
        before.push_back(old.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(old.readAll()) : std::nullopt);
        out.push_back(std::move(f));
    }
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i]->commit())
            continue;
        const QString why = out[i]->errorString();
        for (size_t j = i + 1; j < out.size(); ++j)
            out[j]->cancelWriting();
        QStringList unrestored;
        for (size_t j = 0; j < i; ++j) {
            const QString &path = files[int(j)].first;
            try {
                // This calls saveFiles() again with one file, which has no earlier ones to
                // restore, so the rollback does not nest further.
                if (before[j])
                    saveFile(path, *before[j]);
                else if (!QFile::remove(path))
                    unrestored << path;
            } catch (const Error &) {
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
