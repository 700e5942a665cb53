#include "generated.h"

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

// the clue file as it is kept: "level" first, then the questions' clues in
// the order of their numbers, each clue its kind first, then "by", then "grid"
QByteArray clueFileText(int level, const QJsonObject &clues)
{
    auto json = [](const QJsonValue &v, const QByteArray &indent) {
        const QByteArray text = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented).trimmed()
                                            : QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        QByteArray out;
        for (const QByteArray &line : text.split('\n'))
            out += (out.isEmpty() ? QByteArray() : "\n" + indent) + line;
        return out;
    };
    QList<int> numbers;
    for (const QString &k : clues.keys())
        numbers << k.toInt();
    std::sort(numbers.begin(), numbers.end());
    QByteArray out = "{\n    \"level\": " + QByteArray::number(level) + ",\n    \"clues\": {\n";
    for (int i = 0; i < numbers.size(); ++i) {
        const QJsonArray list = clues[QString::number(numbers[i])].toArray();
        out += "        \"" + QByteArray::number(numbers[i]) + "\": [\n";
        for (int j = 0; j < list.size(); ++j) {
            const QJsonObject c = list[j].toObject();
            QStringList keys = c.keys();
            std::stable_sort(keys.begin(), keys.end(), [](const QString &x, const QString &y) {
                auto rank = [](const QString &k) { return k == QLatin1String("by") ? 1 : k == QLatin1String("grid") ? 2 : 0; };
                return rank(x) < rank(y);
            });
            out += "            {\n";
            for (int k = 0; k < keys.size(); ++k)
                out += "                \"" + keys[k].toUtf8() + "\": " + json(c[keys[k]], "                ")
                     + (k + 1 < keys.size() ? ",\n" : "\n");
            out += QByteArray("            }") + (j + 1 < list.size() ? ",\n" : "\n");
        }
        out += QByteArray("        ]") + (i + 1 < numbers.size() ? ",\n" : "\n");
    }
    return out + "    }\n}\n";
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
