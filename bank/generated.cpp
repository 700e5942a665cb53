#include "generated.h"
#include "source.h"

#include "toolkit/error.h"
#include "toolkit/savefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace bank {

using puzzle::Generated;
using toolkit::Error;

namespace {

QJsonObject readObject(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Файл %1 не читается: %2").arg(path, f.errorString()));
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &e);
    if (!d.isObject())
        throw Error(QStringLiteral("Файл %1 не читается: %2").arg(path, e.errorString()));
    return d.object();
}

} // namespace

QList<int> appendGenerated(const QString &srcDir, int level, const QList<Generated> &puzzles)
{
    const QString sourcePath = srcDir + QStringLiteral("/level%1.json").arg(level);
    const QString cluePath = srcDir + QStringLiteral("/clues/level%1.json").arg(level);
    QJsonObject source = readObject(sourcePath);
    QJsonObject clueFile = QFile::exists(cluePath) ? readObject(cluePath) : QJsonObject{{QStringLiteral("level"), level}};
    if (!source[QStringLiteral("questions")].isArray())
        throw Error(QStringLiteral("Файл %1: «questions» — не список вопросов").arg(sourcePath));
    if (clueFile.contains(QStringLiteral("clues")) && !clueFile[QStringLiteral("clues")].isObject())
        throw Error(QStringLiteral("Файл %1: «clues» — не набор условий по номерам вопросов").arg(cluePath));
    QJsonArray questions = source[QStringLiteral("questions")].toArray();
    QJsonObject clues = clueFile[QStringLiteral("clues")].toObject();
    QList<int> numbers;
    for (const Generated &g : puzzles) {
        questions << g.question;
        numbers << int(questions.size());
        clues[QString::number(questions.size())] = g.clues;
    }
    source[QStringLiteral("questions")] = questions;
    clueFile[QStringLiteral("clues")] = clues;
    // both files whole, or both as they were
    toolkit::saveFiles({{sourcePath, QJsonDocument(source).toJson(QJsonDocument::Indented)}, {cluePath, clueFileText(level, clues)}});
    return numbers;
}

} // namespace bank
