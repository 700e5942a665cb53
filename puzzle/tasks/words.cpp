// SPDX-License-Identifier: GPL-3.0-or-later
#include "words.h"

#include "dice.h"
#include "toolkit/error.h"

#include <QJsonArray>

namespace puzzle {

// Picks Russian word forms for numbers, writes small numbers and lists as text, turns the JSON
// list of names into people with their case forms, and fills in the variants of a choice task. The
// counting functions rest on plural, which looks at the last two digits of a number. People go
// from peopleOf, which drops entries without a nominative, to pickPeople, which shuffles them with
// the caller's dice. Nothing is kept between calls but the constant word lists of inWords.
bool takesOne(qint64 n)
{
    n = n < 0 ? -n : n;
    return n % 10 == 1 && n % 100 != 11;
}

// Returns a reference into noun, so the result must not outlive the Noun passed in.
const QString &plural(qint64 n, const Noun &noun)
{
    // In C++ the remainder takes the sign of n (-21 % 10 is -1), so the sign is dropped first.
    n = n < 0 ? -n : n;
    const qint64 last = n % 10, lastTwo = n % 100;
    // The teens are tested before the last digit: 112 ends in 2 but its last two digits are 12, so
    // it takes many, while 122 goes on to few.
    if (lastTwo >= 11 && lastTwo <= 14)
        return noun.many;
    if (last == 1)
        return noun.one;
    if (last >= 2 && last <= 4)
        return noun.few;
    return noun.many;
}

QString counted(qint64 n, const Noun &noun)
{
    return QStringLiteral("%1 %2").arg(n).arg(plural(n, noun));
}

QString counted(qint64 n, const QString &one, const QString &few, const QString &many)
{
    return counted(n, Noun{one, few, many});
}

// Takes the hundreds first, then either one word for 10 to 19 or the tens and the unit apart: 121
// in the feminine gives «сто», «двадцать», «одна», and 115 gives «сто», «пятнадцать».
QString inWords(int n, Gender gender)
{
    if (n < 0 || n > 999)
        throw toolkit::Error(QStringLiteral("Число %1 словами не записать.").arg(n));
    static const QStringList units{QString(), QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"),
                                   QStringLiteral("четыре"), QStringLiteral("пять"), QStringLiteral("шесть"),
                                   QStringLiteral("семь"), QStringLiteral("восемь"), QStringLiteral("девять")};
    static const QStringList teens{QStringLiteral("десять"), QStringLiteral("одиннадцать"), QStringLiteral("двенадцать"),
                                   QStringLiteral("тринадцать"), QStringLiteral("четырнадцать"), QStringLiteral("пятнадцать"),
                                   QStringLiteral("шестнадцать"), QStringLiteral("семнадцать"), QStringLiteral("восемнадцать"),
                                   QStringLiteral("девятнадцать")};
    // The two empty places keep the index equal to the tens digit: a 0 adds no word, and 10 to 19
    // come from teens.
    static const QStringList tens{QString(), QString(), QStringLiteral("двадцать"), QStringLiteral("тридцать"),
                                  QStringLiteral("сорок"), QStringLiteral("пятьдесят"), QStringLiteral("шестьдесят"),
                                  QStringLiteral("семьдесят"), QStringLiteral("восемьдесят"), QStringLiteral("девяносто")};
    static const QStringList hundreds{QString(), QStringLiteral("сто"), QStringLiteral("двести"), QStringLiteral("триста"),
                                      QStringLiteral("четыреста"), QStringLiteral("пятьсот"), QStringLiteral("шестьсот"),
                                      QStringLiteral("семьсот"), QStringLiteral("восемьсот"), QStringLiteral("девятьсот")};
    if (n == 0)
        return QStringLiteral("ноль");
    QStringList words;
    if (n / 100)
        words << hundreds[n / 100];
    const int rest = n % 100;
    if (rest >= 10 && rest < 20) {
        words << teens[rest - 10];
    } else {
        if (rest / 10)
            words << tens[rest / 10];
        const int unit = rest % 10;
        // Just 1 and 2 change with the gender, and 2 is the same for masculine and neuter.
        if (unit == 1)
            words << (gender == Gender::Feminine ? QStringLiteral("одна")
                      : gender == Gender::Neuter ? QStringLiteral("одно")
                                                 : units[1]);
        else if (unit == 2)
            words << (gender == Gender::Feminine ? QStringLiteral("две") : units[2]);
        else if (unit)
            words << units[unit];
    }
    return words.join(QLatin1Char(' '));
}

QString listed(const QStringList &items)
{
    // takeLast below needs a non-empty list. No items give an empty string, and a single item
    // comes back as it is.
    if (items.size() < 2)
        return items.join(QString());
    QStringList first = items;
    const QString last = first.takeLast();
    return first.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

QString listedNumbers(const QList<qint64> &numbers)
{
    QStringList items;
    for (qint64 n : numbers)
        items << QString::number(n);
    return listed(items);
}

namespace {

// a form the file does not give, from the name's ending
Person personOf(const QJsonObject &name)
{
    Person p;
    p.nom = name[QStringLiteral("nom")].toString();
    p.girl = name[QStringLiteral("gender")].toString() == QLatin1String("f");
    auto given = [&](const char *key) { return name[QLatin1String(key)].toString(); };
    const QChar last = p.nom.isEmpty() ? QChar() : p.nom.back();
    const QString stem = p.nom.chopped(p.nom.isEmpty() ? 0 : 1);
    const bool vowelEnd = last == QChar(u'а') || last == QChar(u'я');
    p.gen = given("gen");
    p.dat = given("dat");
    p.ins = given("ins");
    p.acc = given("acc");
    p.prep = given("prep");
    // The genitive and dative are settled before the accusative and prepositional, which may
    // borrow them.
    if (p.gen.isEmpty())
        p.gen = p.nom;
    if (p.dat.isEmpty())
        p.dat = p.nom;
    if (p.ins.isEmpty())
        p.ins = p.nom;
    if (p.acc.isEmpty()) {
        if (last == QChar(u'а'))
            p.acc = stem + QChar(u'у');
        else if (last == QChar(u'я'))
            p.acc = stem + QChar(u'ю');
        else
            p.acc = p.gen; // animate: «вижу Егора»
    }
    if (p.prep.isEmpty()) {
        // Forms made here: a final «й» or «ь» gives way to «е» (Игорь, Игоре), and other endings
        // outside «а» and «я» gain it (Егор, Егоре).
        if (vowelEnd)
            p.prep = p.dat; // «о Маше», «об Илье», «о Марии»
        else if (last == QChar(u'й') || last == QChar(u'ь'))
            p.prep = stem + QChar(u'е');
        else
            p.prep = p.nom + QChar(u'е');
    }
    return p;
}

} // namespace

QList<Person> peopleOf(const TaskData &data)
{
    QList<Person> out;
    for (const QJsonValue &v : data.themes[QStringLiteral("names")].toArray()) {
        const Person p = personOf(v.toObject());
        if (!p.nom.isEmpty())
            out << p;
    }
    return out;
}

QList<Person> pickPeople(const TaskData &data, int count, Dice &dice)
{
    QList<Person> all = peopleOf(data);
    // Checked before the draw because mid would quietly return a shorter list.
    if (all.size() < count)
        throw toolkit::Error(QStringLiteral("В файле тем нужно хотя бы %1.").arg(counted(count, QStringLiteral("имя"),
                                                                                          QStringLiteral("имени"),
                                                                                          QStringLiteral("имён"))));
    dice.shuffle(all);
    return all.mid(0, count);
}

QStringList nominatives(const QList<Person> &people)
{
    QStringList out;
    for (const Person &p : people)
        out << p.nom;
    return out;
}

void setVariants(Task &task, const QString &right, const QStringList &wrong, Dice &dice)
{
    // The right answer goes in first, so a wrong one equal to it is dropped: right 5 with wrong 4,
    // 5, 4 leaves two variants.
    QStringList all{right};
    for (const QString &w : wrong)
        if (!all.contains(w))
            all << w;
    dice.shuffle(all);
    task.answer = TaskAnswer::Choice;
    task.variants = all;
    // Looked up after the shuffle and counted from 1. With repeats left out, the text found is the
    // only match.
    task.right = int(all.indexOf(right)) + 1;
}

} // namespace puzzle
