// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

// speech-dispatcher for this process alone, speaking to no sound card: a
// copy of the system's configuration whose audio goes to libao's null
// driver, found through this process's environment when the voice's client
// starts the dispatcher. For tests and benchmarks on machines without sound;
// call before anything is said. Returns what is wrong, or an empty text.
inline QString quietSpeech(const QString &home)
{
    const QString config = home + QStringLiteral("/.config/speech-dispatcher");
    QDirIterator it(QStringLiteral("/etc/speech-dispatcher"), QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return QStringLiteral("no /etc/speech-dispatcher: install speech-dispatcher");
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = config + from.mid(QStringLiteral("/etc/speech-dispatcher").size());
        QDir().mkpath(QFileInfo(to).path());
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read ") + from;
        QByteArray text = in.readAll();
        if (from.endsWith(QLatin1String("/speechd.conf")))
            text += "\nAudioOutputMethod \"libao\"\nTimeout 3\n";
        QFile out(to);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return QStringLiteral("cannot write ") + to;
    }
    QFile ao(home + QStringLiteral("/.libao"));
    if (!ao.open(QIODevice::WriteOnly) || ao.write("default_driver=null\n") < 0)
        return QStringLiteral("cannot write ~/.libao");
    const QString run = home + QStringLiteral("/run");
    QDir().mkpath(run);
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
    return {};
}
