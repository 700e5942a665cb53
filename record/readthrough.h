// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// Whether a results file is known whole. It is read through once a run, and
// again when another program has changed it (this program's own writes keep
// it known). A large file is read table by table: the tables every opening
// reads at once, the answers before they are first read.
namespace record {

class ReadThrough {
public:
    // Reads the opened file through unless it is known whole; the problem, or "".
    static QString check(QSqlDatabase &db, const QString &path);
    // The answers read through before a view first reads them; an Error names the file.
    static void checkAnswers(const QSqlDatabase &db, const QString &path);
    // how many read-throughs (of a whole file or of a table) this run has made
    static int readThroughs();

    // One write of this program's own: what was known whole before it stays
    // known after it (done() once it is committed).
    class OwnWrite {
    public:
        explicit OwnWrite(const QString &path);
        ~OwnWrite();
        OwnWrite(const OwnWrite &) = delete;
        OwnWrite &operator=(const OwnWrite &) = delete;
        void done();

    private:
        QString m_path;
        bool m_whole = false, m_answers = false;
    };
};

// The size from which a results file is read through table by table (48 MiB;
// tests set a small one)
void setWholeCheckBytes(qint64 bytes);

} // namespace record
