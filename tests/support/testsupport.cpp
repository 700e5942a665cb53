// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include "toolkit/services.h"
#include "serverfixture.h"
#include "storemirror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Copies the shipped files first and then replaces the process-wide services with lambdas that
// capture this object, so none of them may be called once it is gone; the destructor puts the
// defaults back.
FakeServices::FakeServices(QSize size) : screen(size)
{
    current = this;
    copyTree(QStringLiteral(PROGRAM_DIR "help"), m_dir.path() + QStringLiteral("/help"));
    copyTree(QStringLiteral(PROGRAM_DIR "db"), m_dir.path() + QStringLiteral("/db"));
    copyTree(QStringLiteral(PROGRAM_DIR "clues"), m_dir.path() + QStringLiteral("/clues"));
    for (const char *data : {"themes.json", "words.json"})
        QFile::copy(QStringLiteral(PROGRAM_DIR) + QLatin1String(data), m_dir.path() + QLatin1Char('/') + QLatin1String(data));
    for (const char *pic : {"fon800.jpg", "fon1024.jpg", "fon.jpg"})
        QFile::copy(QStringLiteral(PROGRAM_DIR) + QLatin1String(pic), m_dir.path() + QLatin1Char('/') + QLatin1String(pic));

    toolkit::Services &s = toolkit::Services::get();
    toolkit::setVoice(&voice);
    s.screenSize = [this] { return screen; };
    s.programFolder = [this] { return folder(); };
    s.messageBox = [this](QWidget *, const QString &text) { messages.append(text); };
    s.errorBox = [this](QWidget *, const QString &text) { errors.append(text); };
    // Answers are used up in order. A null answer, like an empty queue, yields the box's default,
    // while an empty but non-null string is returned as it is.
    s.inputBox = [this](QWidget *, const QString &, const QString &prompt, const QString &def) {
        inputPrompts.append(prompt);
        if (inputAnswers.isEmpty())
            return def;
        const QString answer = inputAnswers.takeFirst();
        return answer.isNull() ? def : answer;
    };
    s.settingsFile = [this] { return folder() + QStringLiteral("myslebor.conf"); };
    s.saveFileName = [this](QWidget *, const QString &, const QString &suggested, const QString &) {
        savePrompts.append(suggested);
        return saveAnswer;
    };
    s.quit = [this] { ++quitCalls; };
    s.confirm = [this](QWidget *, const QString &text) {
        confirmPrompts.append(text);
        return confirmAnswer;
    };
    s.manualClock = true;
    if (serverStore()) {
        // the banks on a database of this test's own; each bank file the test
        // writes goes there before a screen opens it
        m_server = std::make_unique<TestDatabase>();
        writeServerConf(folder() + QStringLiteral("db/"), m_server->connection());
        // The copy happens each time the folder is asked for. A bank written after that reaches
        // the server at the next request, or when the test calls mirrorChangedBanks() itself.
        s.banksFolder = [this] {
            mirrorChangedBanks();
            return folder() + QStringLiteral("db/");
        };
    }
}

void FakeServices::mirrorChangedBanks()
{
    for (int level = 1; level <= 4; ++level) {
        const QFileInfo file(folder() + QStringLiteral("db/db%1.sqlite").arg(level));
        // A bank counts as changed when its size or modification time differs from the last copy's
        // stamp. A missing file has an empty stamp and is skipped, which leaves the rows copied
        // earlier in place.
        const QString stamp = file.exists() ? QStringLiteral("%1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch()) : QString();
        if (stamp.isEmpty() || m_mirrored[level] == stamp)
            continue;
        mirrorBankFile(file.filePath(), level, m_server->connection());
        // Stamped only after the copy, so one that throws is tried again at the next call. The
        // array has five entries so that levels 1 to 4 index it directly.
        m_mirrored[level] = stamp;
    }
}

QString FakeServices::serverConnection() const
{
    return m_server ? m_server->connection() : QString();
}

FakeServices::~FakeServices()
{
    // The voice is a member and is destroyed right after this body, so the toolkit must let go of
    // its address first.
    toolkit::setVoice(nullptr);
    toolkit::Services::installDefaults();
    current = nullptr;
}

FakeServices *FakeServices::current = nullptr;

// Empty both on the file store and when no FakeServices is alive.
QString storeConnection()
{
    return FakeServices::current ? FakeServices::current->serverConnection() : QString();
}
