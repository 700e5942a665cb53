// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync.h"

#include "codes.h"

#include "bank/server.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace record {

namespace {

// The thread that sends: one for the program, started with the first game
// to send, stopped as the program ends (the application's end, or the
// program's if it has no application).
class Sender {
public:
    static Sender &get()
    {
        static Sender *sender = new Sender; // lives to the end: the stop below runs from the application's end
        return *sender;
    }

    void post(const QString &results, const QString &connection)
    {
        const std::lock_guard hold(m_lock);
        const Job job{results, connection};
        if (!m_jobs.contains(job))
            m_jobs << job;
        if (!m_thread.joinable()) {
            m_thread = std::thread([this, generation = m_generation] { work(generation); });
            static const bool registered = [] {
                qAddPostRoutine([] { Sender::get().stop(); });
                std::atexit([] { Sender::get().stop(); });
                return true;
            }();
            Q_UNUSED(registered);
        }
        m_wake.notify_all();
    }

    bool waitIdle(int ms)
    {
        std::unique_lock hold(m_lock);
        return m_idle.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_jobs.isEmpty() && m_busy == 0; });
    }

    bool busy()
    {
        const std::lock_guard hold(m_lock);
        return m_busy > 0 || !m_jobs.isEmpty();
    }

    // The send under way finishes (the server's own time limits bound it);
    // the games of those not begun stay unsent in their files.
    void stop()
    {
        std::thread ending;
        {
            const std::lock_guard hold(m_lock);
            ++m_generation;
            m_jobs.clear();
            ending = std::move(m_thread);
            m_wake.notify_all();
        }
        if (ending.joinable())
            ending.join();
        m_idle.notify_all();
    }

private:
    struct Job {
        QString results, connection;
        bool operator==(const Job &o) const { return results == o.results && connection == o.connection; }
    };

    void work(int generation)
    {
        for (;;) {
            Job job;
            {
                std::unique_lock hold(m_lock);
                m_wake.wait(hold, [&] { return generation != m_generation || !m_jobs.isEmpty(); });
                if (generation != m_generation)
                    return;
                job = m_jobs.takeFirst();
                ++m_busy;
            }
            try {
                // a file gone meanwhile (a folder cleared) is not made again here
                if (QFileInfo::exists(job.results)) {
                    ResultsFile file(job.results);
                    sendPending(file, job.connection);
                }
            } catch (...) {
                // the games wait in the file for the next time
            }
            {
                const std::lock_guard hold(m_lock);
                --m_busy;
            }
            m_idle.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake, m_idle;
    QList<Job> m_jobs;
    int m_busy = 0;       // sends under way
    int m_generation = 0; // a thread sends while it is of the current one
    std::thread m_thread;
};

} // namespace

// The games to the server, each through the function that checks it, its
// values as parameters apart from the statement; the ids the server confirmed.
QStringList sendToServer(const QString &connection, const QList<GameRecord> &games, QStringList *refused)
{
    QList<bank::ServerGame> out;
    for (const GameRecord &g : games) {
        bank::ServerGame s;
        // a computer without a name is stored with an empty one, never lost to its NOT NULL
        s.values = {g.id, stamp(g.started), stamp(g.ended), g.player, g.computer.isNull() ? QStringLiteral("") : g.computer,
                    QString::number(g.level), QString::number(g.difficulty), QString::number(g.asked), QString::number(g.right),
                    QString::number(g.wrong), QString::number(g.skipped), QString::number(g.timedOut), QString::number(g.score),
                    QString::number(g.seconds), endingCode(g.ending), QString::number(g.hints)};
        // the answers as one list: the server's function checks and stores them whole, once
        QJsonArray rows;
        for (const AnswerRecord &a : g.answers)
            rows << QJsonObject{{QStringLiteral("number"), a.number},
                                {QStringLiteral("fingerprint"), a.fingerprint},
                                {QStringLiteral("kind"), a.kind},
                                {QStringLiteral("outcome"), outcomeCode(a.outcome)},
                                {QStringLiteral("seconds"), a.seconds},
                                {QStringLiteral("hints"), a.hints},
                                {QStringLiteral("given"), a.given.left(kGivenMax)}};
        if (!rows.isEmpty())
            s.answers = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
        out << s;
    }
    return bank::recordOnServer(connection, out, refused);
}

int sendPending(ResultsFile &file, const QString &connection)
{
    const QList<GameRecord> send = file.unsent();
    if (send.isEmpty())
        return 0;
    // first the server, then the mark: a game sent but not yet marked is
    // sent again and confirmed there, never stored twice; a game the server
    // refused (its id taken by another login, a value out of range) waits
    QStringList refused;
    const QStringList confirmed = sendToServer(connection, send, &refused);
    file.markSent(confirmed);
    if (!refused.isEmpty())
        throw toolkit::Error(QStringLiteral("Сервер %1 не принял игр: %2 (%3)")
                                 .arg(bank::describeServer(connection))
                                 .arg(refused.size())
                                 .arg(refused.join(QStringLiteral("; "))));
    return int(confirmed.size());
}

qint64 pendingCount(const ResultsFile &file)
{
    return file.unsentCount();
}

void sendLater(const QString &resultsFile, const QString &banksFolder)
{
    QString server;
    try {
        server = bank::serverConnection(banksFolder);
    } catch (const toolkit::Error &) {
        return; // the level screens say what is wrong with server.conf
    }
    if (!server.isEmpty())
        Sender::get().post(resultsFile, server);
}

bool waitForSending(int ms)
{
    return Sender::get().waitIdle(ms);
}

bool sending()
{
    return Sender::get().busy();
}

void stopSending()
{
    Sender::get().stop();
}

void sendWhenServerSet(ResultsFile &file, const QString &banksFolder)
{
    try {
        const QString server = bank::serverConnection(banksFolder);
        if (!server.isEmpty())
            sendPending(file, server);
    } catch (const toolkit::Error &) {
    }
}

} // namespace record
