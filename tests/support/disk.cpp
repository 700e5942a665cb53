// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

// Copies files between folders and lowers this process's file size limit so that oversized writes
// fail, putting the saved limits back when the FullDisk object is destroyed.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(file, target);
    }
}

FullDisk::FullDisk(qint64 bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    m_before[0] = old.rlim_cur;
    m_before[1] = old.rlim_max;
    limitChild(bytes);
}

FullDisk::~FullDisk()
{
    const rlimit old{rlim_t(m_before[0]), rlim_t(m_before[1])};
    setrlimit(RLIMIT_FSIZE, &old);
}

void FullDisk::limitChild(qint64 bytes)
{
    // past the limit a write fails with EFBIG instead of the signal ending the process
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // Reading the current limits first keeps the hard limit as it was. Only the soft one drops, so
    // the destructor can raise it again without special rights.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}
