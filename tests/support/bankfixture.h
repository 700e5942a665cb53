#pragma once

#include "bank/store.h"

#include <QFile>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Small banks written by the tests themselves.

// Appends one row to a table, fields given as name/value pairs.
inline void addRow(bank::Table &t, std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    t.append();
    for (const auto &[name, value] : fields)
        t.setField(QString::fromLatin1(name), value);
    t.post();
}

// every table of a bank file, open
struct OpenBank : bank::BankTables {
    OpenBank(const QString &path, int level) : bank::BankTables(QStringLiteral("ADOConnection1"), level) { open(path); }
    bank::Table &operator[](const char *name) { return (*this)(QString::fromLatin1(name)); }
    bank::Connection &conn = connection();
};

// A Level 1 question: its text, variants, the right one (from 1), points, time.
struct ChoiceQuestion {
    QString vopr;
    QStringList variants;
    int prav = 1;
    int och = 5;
    int vrem = 30;
};

// Writes a new Level 1 bank file holding these questions, numbered 1, 2, ...
inline void writeLevel1Bank(const QString &path, const QList<ChoiceQuestion> &questions)
{
    QFile::remove(path);
    bank::createBank(path, 1);
    OpenBank b(path, 1);
    int n = 0;
    for (const ChoiceQuestion &q : questions) {
        ++n;
        addRow(b["table1"], {{"vopr", q.vopr}, {"kolv", int(q.variants.size())}, {"prav", q.prav}, {"och", q.och}, {"vrem", q.vrem}});
        for (int i = 0; i < q.variants.size(); ++i)
            addRow(b["table2"], {{"nomv", n}, {"nomotv", i + 1}, {"var", q.variants[i]}});
    }
}
