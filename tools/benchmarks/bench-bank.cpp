// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the question bank at 100, 10,000 and 100,000 questions per level:
// opening a screen's tables, counting table1, and finding a question with its
// child blocks. Run:  build/tools/bench-bank [WORK_DIR]
#include "bank/screenbank.h"
#include "bank/store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Resident memory of this process in kB, or -1 where /proc cannot be read or has no such line.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void fillLevel1(const QString &file, int questions)
{
    bank::createBank(file, 1);
    bank::Connection c(QStringLiteral("fill"));
    c.connect(file, 1);
    bank::Table t1(QStringLiteral("t1")), t2(QStringLiteral("t2"));
    t1.setConnection(&c);
    t2.setConnection(&c);
    t1.setTableName(QStringLiteral("table1"));
    t2.setTableName(QStringLiteral("table2"));
    t1.open();
    t2.open();
    // One transaction spans all the rows: at 100,000 questions that is 100,000 posts to table1 and
    // 400,000 to table2.
    c.begin();
    for (int q = 1; q <= questions; ++q) {
        t1.append();
        t1.setField(QStringLiteral("vopr"), QStringLiteral("Вопрос номер %1: какой ответ верный?").arg(q));
        t1.setField(QStringLiteral("kolv"), 4);
        // Cycles through 1..4 and so stays within the four variants: question 4 gets 1, question 5
        // gets 2.
        t1.setField(QStringLiteral("prav"), 1 + q % 4);
        t1.setField(QStringLiteral("och"), 5);
        t1.setField(QStringLiteral("vrem"), 30);
        t1.post();
        for (int v = 1; v <= 4; ++v) {
            t2.append();
            // Links the variant to its question. table1 is given no nomv above, so the link relies
            // on its rows being numbered from 1 in the order posted.
            t2.setField(QStringLiteral("nomv"), q);
            t2.setField(QStringLiteral("nomotv"), v);
            t2.setField(QStringLiteral("var"), QStringLiteral("Вариант %1").arg(v));
            t2.post();
        }
    }
    c.commit();
}

// Sorts its own copy, leaving the caller's list as it was. The list must not be empty; for an even
// count the upper middle is taken, so 50 timings give the 26th smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // Banks in a folder named on the command line stay after the run; the temporary folder is
    // deleted with tmp.
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    std::printf("%-10s %14s %14s %16s %14s\n", "questions", "open (us)", "count (us)", "find+read (us)", "RSS open (kB)");
    for (int size : {100, 10000, 100000}) {
        const QString folder = QStringLiteral("%1/bank%2/").arg(work).arg(size);
        QDir().mkpath(folder + QStringLiteral("db"));
        fillLevel1(folder + QStringLiteral("db/db1.sqlite"), size);
        bank::ScreenBank screen({1});
        std::vector<double> open, count, find;
        // Taken after the bank is filled, so that memory still held from filling counts in the
        // baseline and not in the cost of opening.
        const long before = rssKb();
        for (int i = 0; i < 50; ++i) {
            QElapsedTimer t;
            t.start();
            screen.activate(folder + QStringLiteral("db/"));
            open.push_back(t.nsecsElapsed() / 1000.0);
        }
        const long after = rssKb();
        bank::Table &t1 = screen.table(QStringLiteral("ADOTable1"));
        bank::Table &t2 = screen.table(QStringLiteral("ADOTable2"));
        for (int i = 0; i < 50; ++i) {
            QElapsedTimer t;
            t.start();
            // volatile makes the store count as a visible effect, so the compiler cannot discard
            // the result.
            volatile qint64 n = t1.recordCount();
            (void)n;
            count.push_back(t.nsecsElapsed() / 1000.0);
        }
        // A fixed seed repeats the same sequence of questions on each run, which keeps runs
        // comparable.
        QRandomGenerator rng(42);
        for (int i = 0; i < 2000; ++i) {
            const int q = 1 + rng.bounded(size);
            QElapsedTimer t;
            t.start();
            t1.locate(QStringLiteral("nomv"), q);
            const int kolv = t1.fieldInt(QStringLiteral("kolv"));
            t2.locate(QStringLiteral("nomv"), q);
            QString variants;
            // Reads the question's variants from the located row onwards. The only way out is a
            // row whose nomotv equals kolv, so the rows must come in the order fillLevel1 posts
            // them: with kolv 4, four rows are read, and next() has already moved past the last.
            for (;;) {
                variants += t2.fieldText(QStringLiteral("var"));
                const int no = t2.fieldInt(QStringLiteral("nomotv"));
                t2.next();
                if (no == kolv)
                    break;
            }
            find.push_back(t.nsecsElapsed() / 1000.0);
        }
        // The times are medians in microseconds; the last column is the growth in resident memory
        // over all 50 activations together.
        std::printf("%-10d %14.1f %14.1f %16.1f %14ld\n", size, median(open), median(count), median(find), after - before);
    }
    return 0;
}
