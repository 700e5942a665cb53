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
#include <memory>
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
            m_worker = std::make_shared<Worker>();
            m_thread = std::thread([this, generation = m_generation, worker = m_worker] { work(generation, *worker); });
            static const bool registered = [] {
                qAddPostRoutine([] { Sender::get().stop(kStopMs); });
                std::atexit([] { Sender::get().stop(kStopMs); });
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

    // Those not begun are dropped, their games left unsent in their files.
    // A send waiting on the network is waited for `ms`, then left to
    // itself: it touches no file after that, its games stay unsent (a game
    // the server had by then is confirmed again next time, never stored
    // twice). One writing the file is waited for to its end.
    void stop(int ms)
    {
        std::thread ending;
        std::shared_ptr<Worker> worker;
        {
            const std::lock_guard hold(m_lock);
            ++m_generation;
            m_jobs.clear();
            ending = std::move(m_thread);
            worker = std::move(m_worker);
            m_wake.notify_all();
        }
        if (!ending.joinable())
            return;
        {
            std::unique_lock hold(m_lock);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (!worker->done && !worker->left) {
                if (std::chrono::steady_clock::now() < deadline)
                    m_idle.wait_until(hold, deadline);
                else if (worker->network)
                    worker->left = true;
                else
                    m_idle.wait(hold);
            }
        }
        if (worker->left)
            ending.detach();
        else
            ending.join();
        m_idle.notify_all();
    }

    static constexpr int kStopMs = 2000;

private:
    struct Job {
        QString results, connection;
        bool operator==(const Job &o) const { return results == o.results && connection == o.connection; }
    };
    // a thread's state, shared with the stop (under m_lock)
    struct Worker {
        bool network = false; // waiting on the server
        bool left = false;    // left to itself by the stop
        bool done = false;
    };

    // After the network: false if the stop has left this thread (the file
    // then not touched again, not even closed: the program is ending).
    bool backFromNetwork(Worker &worker)
    {
        const std::lock_guard hold(m_lock);
        worker.network = false;
        m_idle.notify_all();
        return !worker.left;
    }

    void send(const Job &job, Worker &worker)
    {
        // a file gone meanwhile (a folder cleared) is not made again here
        if (!QFileInfo::exists(job.results))
            return;
        auto file = std::make_unique<ResultsFile>(job.results);
        const QList<GameRecord> games = file->unsent();
        if (games.isEmpty())
            return;
        {
            const std::lock_guard hold(m_lock);
            worker.network = true;
            m_idle.notify_all();
        }
        // first the server, then the mark, as sendPending does
        QStringList refused, confirmed;
        try {
            confirmed = sendToServer(job.connection, games, &refused);
        } catch (...) {
            if (!backFromNetwork(worker))
                (void)file.release();
            throw;
        }
        if (!backFromNetwork(worker)) {
            (void)file.release();
            return;
        }
        file->markSent(confirmed);
    }

    void work(int generation, Worker &worker)
    {
        for (;;) {
            Job job;
            {
                std::unique_lock hold(m_lock);
                m_wake.wait(hold, [&] { return generation != m_generation || !m_jobs.isEmpty(); });
                if (generation != m_generation) {
                    worker.done = true;
                    m_idle.notify_all();
                    return;
                }
                job = m_jobs.takeFirst();
                ++m_busy;
            }
            try {
                send(job, worker);
            } catch (...) {
                // the games wait in the file for the next time
            }
            {
                const std::lock_guard hold(m_lock);
                --m_busy;
                if (worker.left) {
                    worker.done = true;
                    m_idle.notify_all();
                    return;
                }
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
    std::shared_ptr<Worker> m_worker; // the current thread's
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

void stopSending(int ms)
{
    Sender::get().stop(ms);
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
