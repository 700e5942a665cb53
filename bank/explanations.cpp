// SPDX-License-Identifier: GPL-3.0-or-later
#include "explanations.h"
#include "questions.h"

#include "toolkit/error.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace bank {

using toolkit::Error;

namespace {

// Readers take a bank without the table as one with no explanations; writeExplanation alone reacts
// to its absence by creating it or refusing.
bool hasTable(Connection &c)
{
    return c.hasTable(QStringLiteral("explanations"), QStringLiteral("Пояснения к вопросам не читаются"));
}

// every stored question number with its hint and explanation
QList<QPair<int, Explanation>> stored(Connection &c)
{
    // The level is not checked here: both callers ask keepsExplanations first. The order by number
    // is what gives explanationDefects and explanationEntries their order.
    QList<QPair<int, Explanation>> out;
    if (!hasTable(c))
        return out;
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT nom, hint, explanation FROM explanations ORDER BY nom"));
    c.run(q, QStringLiteral("Пояснения к вопросам не читаются"));
    while (q.next())
        out << qMakePair(q.value(0).toInt(), Explanation{q.value(1).toString(), q.value(2).toString()});
    return out;
}

} // namespace

bool keepsExplanations(int level)
{
    // This one test decides more than the bank's reads and writes: questionTables publishes an
    // explanations table for these levels, and readExplanationFile refuses entries for others.
    return level == 1 || level == 4;
}

Explanation readExplanation(Connection &c, int number)
{
    if (!keepsExplanations(c.level()))
        return {};
    // When the connection has the question read ahead, its pair is used and the table is not
    // queried. The pair is a list of hint, then explanation; a list of another length counts as no
    // explanation.
    if (c.readAhead(number)) {
        const QStringList pair = c.explanationAhead().toStringList();
        return pair.size() == 2 ? Explanation{pair[0], pair[1]} : Explanation{};
    }
    if (!hasTable(c))
        return {};
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT hint, explanation FROM explanations WHERE nom = ?"));
    q.addBindValue(number);
    c.run(q, QStringLiteral("Пояснение к вопросу %1 не читается").arg(number));
    return q.next() ? Explanation{q.value(0).toString(), q.value(1).toString()} : Explanation{};
}

void writeExplanation(Connection &c, int number, const Explanation &e)
{
    // This test stands before the level check, so a caller may pass an empty pair for a question
    // of level 2 or 3 without an error.
    if (e.isEmpty())
        return;
    if (!keepsExplanations(c.level()))
        throw Error(QStringLiteral("В банке уровня %1 подсказок и пояснений к вопросам не бывает").arg(c.level()));
    QSqlQuery q(c.database());
    if (!hasTable(c)) {
        // On a server the table is not made here: the write stops with an Error before anything is
        // inserted. In other banks it is created on the spot, with its index.
        if (c.onServer())
            throw Error(QStringLiteral("В банке на сервере нет таблицы пояснений: обновите его командой "
                                       "«myslebor-bank upgrade-server»; ничего не сохранено"));
        q.prepare(QStringLiteral("CREATE TABLE explanations (nom INTEGER NOT NULL, hint TEXT NOT NULL, explanation TEXT NOT NULL)"));
        c.run(q, QStringLiteral("Таблица пояснений не создаётся"));
        // The unique index allows one row per question, so a plain INSERT for a number already
        // stored fails; replaceExplanation deletes the old row first for that reason.
        q.prepare(QStringLiteral("CREATE UNIQUE INDEX explanations_nom ON explanations (nom)"));
        c.run(q, QStringLiteral("Таблица пояснений не создаётся"));
    }
    q.prepare(QStringLiteral("INSERT INTO explanations (nom, hint, explanation) VALUES (?, ?, ?)"));
    q.addBindValue(number);
    // an empty text stored as one, not as NULL, which the table refuses
    q.addBindValue(e.hint.isNull() ? QStringLiteral("") : e.hint);
    q.addBindValue(e.explanation.isNull() ? QStringLiteral("") : e.explanation);
    c.run(q, QStringLiteral("Пояснение к вопросу %1 не сохраняется").arg(number));
}

void replaceExplanation(Connection &c, int number, const Explanation &e)
{
    // Without the table there is nothing to delete, and writeExplanation makes it if the new pair
    // needs it. The delete and the insert belong in one unit of work: if the insert failed on its
    // own, the old pair would be lost.
    if (keepsExplanations(c.level()) && hasTable(c)) {
        QSqlQuery q(c.database());
        q.prepare(QStringLiteral("DELETE FROM explanations WHERE nom = ?"));
        q.addBindValue(number);
        c.run(q, QStringLiteral("Пояснение к вопросу %1 не заменяется").arg(number));
    }
    writeExplanation(c, number, e);
}

void removeExplanationsFrom(Connection &c, int number)
{
    if (!keepsExplanations(c.level()) || !hasTable(c))
        return;
    QSqlQuery q(c.database());
    // With questions 1 to 15 stored, the number 11 removes the explanations of 11 to 15, and 1
    // removes them all.
    q.prepare(QStringLiteral("DELETE FROM explanations WHERE nom >= ?"));
    q.addBindValue(number);
    c.run(q, QStringLiteral("Пояснения к вопросам не удаляются"));
}

QStringList explanationDefects(BankTables &bank)
{
    QStringList defects;
    if (!keepsExplanations(bank.level()))
        return defects;
    const int count = questionCount(bank);
    for (const auto &[number, e] : stored(bank.connection())) {
        // The range is tested before readQuestion, which is asked only for numbers the bank has.
        // With 20 questions, 0 and 21 are both reported here.
        if (number < 1 || number > count) {
            defects << QStringLiteral("Пояснение записано для вопроса %1, а такого вопроса в банке нет").arg(number);
            continue;
        }
        const game::Question q = readQuestion(bank, number);
        if (q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids)
            defects << QStringLiteral("Пояснение записано для вопроса %1, а это задача с таблицей: её объясняет ключ").arg(number);
    }
    return defects;
}

QString explanationSourceName()
{
    return QStringLiteral("explanations.json");
}

QString explanationFingerprint(const QString &text)
{
    QString t = text;
    // A text with Windows line ends and the same text with plain line feeds get one fingerprint.
    // Nothing else is evened out, so even an added space at the end changes it.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QString::fromLatin1(QCryptographicHash::hash(t.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QHash<int, ExplanationEntry> readExplanationFile(const QByteArray &json, const QString &file, int level)
{
    QHash<int, ExplanationEntry> out;
    // Empty input means no entries, not an error; anything else must be valid JSON with a "levels"
    // object.
    if (json.isEmpty())
        return out;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("%1: %2").arg(file, err.errorString()));
    const QJsonObject root = doc.object();
    if (!root[QStringLiteral("levels")].isObject())
        throw Error(QStringLiteral("%1: «levels» — не набор пояснений по уровням").arg(file));
    const QJsonObject levels = root[QStringLiteral("levels")].toObject();
    // Every level in the file is checked, not just the one asked for, so a wrong key beside level
    // 1's entries stops the reading of level 1 too.
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        bool ok = false;
        const int l = it.key().toInt(&ok);
        if (!ok || !keepsExplanations(l))
            throw Error(QStringLiteral("%1: levels.%2: пояснения бывают только у вопросов уровней 1 и 4").arg(file, it.key()));
        if (!it.value().isArray())
            throw Error(QStringLiteral("%1: levels.%2 — не список пояснений").arg(file, it.key()));
    }
    // A level the file does not mention gives an empty array here, and so an empty result.
    const QJsonArray rows = levels[QString::number(level)].toArray();
    for (int i = 0; i < rows.size(); ++i) {
        const QString where = QStringLiteral("%1: levels.%2[%3]").arg(file).arg(level).arg(i);
        const QJsonObject o = rows[i].toObject();
        // toInt falls back to -1 for a value that is not a whole number: 2.5 passes isDouble but
        // becomes -1 and is refused by the test for less than 1.
        const int number = o[QStringLiteral("number")].toInt(-1);
        if (!rows[i].isObject() || !o[QStringLiteral("number")].isDouble() || number < 1)
            throw Error(QStringLiteral("%1: нет номера вопроса («number»)").arg(where));
        // A missing field is refused like one of the wrong type, while an empty string passes. The
        // fingerprint is only read here, not compared with any question.
        for (const char *field : {"fingerprint", "question", "hint", "explanation"})
            if (!o[QLatin1String(field)].isString())
                throw Error(QStringLiteral("%1: «%2» — не текст").arg(where, QLatin1String(field)));
        // Without this test the later entry would silently replace the earlier one in the hash.
        if (out.contains(number))
            throw Error(QStringLiteral("%1: пояснение к вопросу %2 записано дважды").arg(where).arg(number));
        out[number] = ExplanationEntry{number, o[QStringLiteral("fingerprint")].toString(), o[QStringLiteral("question")].toString(),
                                       Explanation{o[QStringLiteral("hint")].toString(), o[QStringLiteral("explanation")].toString()}};
    }
    return out;
}

namespace {

// a JSON string as the file writes it: UTF-8, escaped only where JSON must be
QByteArray jsonText(const QString &s)
{
    // The string is written as a one-element array and the brackets are cut off: ["a"] becomes
    // "a", its quotes kept.
    return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

} // namespace

QByteArray explanationFileText(const QMap<int, QList<ExplanationEntry>> &byLevel)
{
    // The text is put together by hand, which keeps the fields in this order; QJsonObject would
    // sort them by name and put "explanation" before "number".
    QByteArray out = "{\n  \"about\": "
                     + jsonText(QStringLiteral("Hints and explanations written by hand for the shipped choose-one and typed questions; "
                                               "each entry names its question by number and by the fingerprint of its text."))
                     + ",\n  \"fingerprint\": "
                     + jsonText(QStringLiteral("the first 16 hex digits of SHA-256 over the question's text in UTF-8, its lines "
                                               "joined by a line feed"))
                     + ",\n  \"levels\": {";
    // The flag, not the position in the map, decides on the comma: if level 1 is empty and
    // skipped, level 4 is still written as the first.
    bool firstLevel = true;
    for (auto it = byLevel.begin(); it != byLevel.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        out += QByteArray(firstLevel ? "\n" : ",\n") + "    \"" + QByteArray::number(it.key()) + "\": [";
        firstLevel = false;
        // The map is const, so a copy is sorted; entries may come in any order and the text is
        // still the same for the same numbers.
        QList<ExplanationEntry> rows = it.value();
        std::sort(rows.begin(), rows.end(), [](const ExplanationEntry &a, const ExplanationEntry &b) { return a.number < b.number; });
        for (int i = 0; i < rows.size(); ++i) {
            const ExplanationEntry &r = rows[i];
            out += QByteArray(i ? ",\n" : "\n") + "      {\n        \"number\": " + QByteArray::number(r.number)
                   + ",\n        \"fingerprint\": " + jsonText(r.fingerprint) + ",\n        \"question\": " + jsonText(r.question)
                   + ",\n        \"hint\": " + jsonText(r.explanation.hint) + ",\n        \"explanation\": "
                   + jsonText(r.explanation.explanation) + "\n      }";
        }
        out += "\n    ]";
    }
    // If no level was written, the brace closes at once and the file ends with an empty "levels"
    // object, which readExplanationFile accepts.
    return out + (firstLevel ? "}\n}\n" : "\n  }\n}\n");
}

QList<ExplanationEntry> explanationEntries(const QString &dbPath, int level)
{
    QList<ExplanationEntry> out;
    if (!keepsExplanations(level))
        return out;
    BankTables T(QStringLiteral("ADOConnectionExportExplanations"), level);
    T.open(dbPath);
    const int count = questionCount(T);
    for (const auto &[number, e] : stored(T.connection())) {
        if (number < 1 || number > count)
            continue; // an explanation whose question is gone: «check» names it, the sources keep only what stands by a question
        // The line ends are evened out in the text itself, not only inside explanationFingerprint,
        // so the question kept in the entry is the very text its fingerprint was taken from.
        QString text = readQuestion(T, number).text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        out << ExplanationEntry{number, explanationFingerprint(text), text, e};
    }
    T.close();
    return out;
}

} // namespace bank
