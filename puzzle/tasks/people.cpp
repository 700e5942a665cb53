// SPDX-License-Identifier: GPL-3.0-or-later
#include "people.h"

#include "toolkit/error.h"

#include <QJsonArray>

namespace puzzle::tasks {

namespace {

// Аня -> Аню, Дима -> Диму; a name ending in a consonant (Егор, Артём) as
// its genitive; Илья -> Илью
QString accusative(const QString &nom, const QString &gen)
{
    // Only the last letter of the nominative decides, not the gender, so Дима changes as a girl's
    // name would.
    if (nom.endsWith(QChar(u'а')))
        return nom.chopped(1) + QChar(u'у');
    if (nom.endsWith(QChar(u'я')))
        return nom.chopped(1) + QChar(u'ю');
    return gen;
}

} // namespace

QList<Person> pickPeople(const TaskData &data, int n, Dice &dice)
{
    const QJsonArray names = data.themes[QStringLiteral("names")].toArray();
    QList<Person> all;
    for (const QJsonValue &v : names) {
        Person p;
        p.nom = v[QStringLiteral("nom")].toString();
        p.gen = v[QStringLiteral("gen")].toString();
        p.dat = v[QStringLiteral("dat")].toString();
        p.ins = v[QStringLiteral("ins")].toString();
        p.female = v[QStringLiteral("gender")].toString() == QLatin1String("f");
        // Every name in the file is checked, not just those drawn, so an incomplete entry fails
        // for any seed. Gender is not checked: anything but "f" counts as a boy.
        if (p.nom.isEmpty() || p.gen.isEmpty() || p.dat.isEmpty() || p.ins.isEmpty())
            throw toolkit::Error(QStringLiteral("Файл тем: у имени «%1» нет всех форм (nom, gen, dat, ins)").arg(p.nom));
        p.acc = accusative(p.nom, p.gen);
        all << p;
    }
    // Without this check mid() would quietly return fewer than n people.
    if (all.size() < n)
        throw toolkit::Error(QStringLiteral("Файл тем: для задачи нужно %1 имён, а в нём %2").arg(n).arg(all.size()));
    // Taking the front of a shuffled list gives n different entries without redrawing.
    dice.shuffle(all);
    return all.mid(0, n);
}

QString joined(const QStringList &words, const QString &last)
{
    // One word is returned alone and an empty list gives an empty string; takeLast() below needs a
    // non-empty list.
    if (words.size() < 2)
        return words.join(QString());
    QStringList first = words;
    const QString end = first.takeLast();
    return first.join(QStringLiteral(", ")) + QLatin1Char(' ') + last + QLatin1Char(' ') + end;
}

QString capital(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

QString plural(int n, const QString &one, const QString &few, const QString &many)
{
    // The teens go first because their last digit misleads: 12 ends in 2 but takes `many`, while
    // 22 takes `few` and 21 takes `one`. The last two digits are used, so 112 behaves like 12.
    const int tens = n % 100, units = n % 10;
    if (tens >= 11 && tens <= 14)
        return many;
    if (units == 1)
        return one;
    if (units >= 2 && units <= 4)
        return few;
    return many;
}

QString counted(int n, const QString &one, const QString &few, const QString &many)
{
    return QString::number(n) + QLatin1Char(' ') + plural(n, one, few, many);
}

} // namespace puzzle::tasks
