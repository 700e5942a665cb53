// SPDX-License-Identifier: GPL-3.0-or-later
// district-join, district-leave, district-state: a district of schools.
#include "commands.h"

#include "bank/district.h"
#include "toolkit/error.h"

namespace banktool {

namespace {

// Turns the words of the district commands into calls to the bank library and prints the report
// that comes back. Joining, leaving and copying take their options out first, then check the words
// left by position, and raise an Error showing the expected form when something required is
// absent. The state command has no options and answers a wrong word count with the general help.
const char *const kJoinForm = "Ожидается: district-join КОД --school CONNINFO --district CONNINFO [--role ИМЯ] "
                              "[--school-link CONNINFO] [--district-link CONNINFO]";
const char *const kLeaveForm = "Ожидается: district-leave КОД --school CONNINFO --district CONNINFO";

void print(const QStringList &lines)
{
    for (const QString &line : lines)
        out() << line << "\n";
}

} // namespace

// district-join CODE --school CONNINFO --district CONNINFO [--role NAME] [--school-link CONNINFO] [--district-link CONNINFO]
int districtJoin(Arguments &a)
{
    bank::DistrictJoin join;
    join.school = a.option("--school");
    join.district = a.option("--district");
    const QString role = a.option("--role");
    // Without --role, join.role keeps the value DistrictJoin gave it.
    if (!role.isEmpty())
        join.role = role;
    join.schoolLink = a.option("--school-link");
    join.districtLink = a.option("--district-link");
    // The options are already gone, so the one word left must be the code; a leading "--" means an
    // unknown option was typed instead.
    if (a.size() != 1 || a[0].startsWith(QLatin1String("--")) || join.school.isEmpty() || join.district.isEmpty())
        throw toolkit::Error(QString::fromUtf8(kJoinForm));
    join.code = a[0];
    print(bank::joinDistrict(join));
    return 0;
}

// district-leave CODE --school CONNINFO --district CONNINFO
int districtLeave(Arguments &a)
{
    const QString school = a.option("--school");
    const QString district = a.option("--district");
    if (a.size() != 1 || a[0].startsWith(QLatin1String("--")) || school.isEmpty() || district.isEmpty())
        throw toolkit::Error(QString::fromUtf8(kLeaveForm));
    print(bank::leaveDistrict(a[0], school, district));
    return 0;
}

// district-state CONNINFO [CODE]
int districtState(Arguments &a)
{
    if (a.isEmpty() || a.size() > 2)
        return mistyped();
    print(bank::districtState(a[0], a.size() == 2 ? a[1] : QString()));
    return 0;
}

// district-copy LEVEL NUMBER... --from CONNINFO --to CONNINFO; a number may be a range "5-7"
int districtCopy(Arguments &a)
{
    const QString from = a.option("--from");
    const QString to = a.option("--to");
    if (a.size() < 2 || from.isEmpty() || to.isEmpty())
        throw toolkit::Error(QStringLiteral("Ожидается: district-copy УРОВЕНЬ НОМЕР... --from CONNINFO --to CONNINFO"));
    const int level = levelArgument(a[0]);
    QList<int> numbers;
    for (qsizetype i = 1; i < a.size(); ++i) {
        // "5-7" gives two parts and "5" one; "-3" gives an empty first part, which fails to parse.
        const QStringList range = a[i].split(QLatin1Char('-'));
        bool ok1 = false, ok2 = false;
        const int first = range.value(0).toInt(&ok1);
        // For a single number the comma expression copies ok1 into ok2 and makes last equal first,
        // so the check below serves both forms.
        const int last = range.size() == 2 ? range[1].toInt(&ok2) : (ok2 = ok1, first);
        // One range may span at most 1001 numbers, such as 1-1001; the limit is per word, not for
        // the whole list.
        if (range.size() > 2 || !ok1 || !ok2 || first < 1 || last < first || last - first > 1000)
            throw toolkit::Error(QStringLiteral("Номер вопроса — число или промежуток «5-7», а не «%1»").arg(a[i]));
        // Overlaps are kept: "5 5-7" gives 5, 5, 6, 7. The copy starts only after every word has
        // parsed.
        for (int n = first; n <= last; ++n)
            numbers << n;
    }
    out() << bank::copyDistrictQuestions(level, numbers, from, to) << "\n";
    return 0;
}

} // namespace banktool
