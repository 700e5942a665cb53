// SPDX-License-Identifier: GPL-3.0-or-later
#include "schema.h"

#include <stdexcept>

namespace bank {

const FieldDef *TableDef::field(const QString &n) const
{
    for (const FieldDef &f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

const TableDef *BankDef::table(const QString &n) const
{
    for (const TableDef &t : tables)
        if (t.name == n)
            return &t;
    return nullptr;
}

namespace {

using F = FieldType;

TableDef gridHeadings(const QString &name)
{
    return {name, {{"nomvopr", F::Integer}, {"nomnaim", F::Integer}, {"naimg", F::Text}, {"naimv", F::Text}}, "nomvopr", "nomnaim"};
}

TableDef gridSolution(const QString &name)
{
    return {name, {{"nomvopr", F::Integer}, {"nomstr", F::Integer}, {"nomprotv", F::Integer}}, "nomvopr", "nomstr"};
}

TableDef gridMaster()
{
    return {"table1", {{"nom", F::Integer}, {"vopr", F::Memo}, {"kol", F::Integer}, {"och", F::Integer}, {"vrem", F::Integer}}, "nom", ""};
}

std::vector<BankDef> makeDefs()
{
    std::vector<BankDef> defs;
    defs.push_back({1, "db1.sqlite", {
        {"table1", {{"nomv", F::Integer}, {"vopr", F::Memo}, {"kolv", F::Integer}, {"prav", F::Integer}, {"och", F::Integer}, {"vrem", F::Integer}}, "nomv", ""},
        {"table2", {{"nomv", F::Integer}, {"nomotv", F::Integer}, {"var", F::Text}}, "nomv", "nomotv"},
    }});
    defs.push_back({2, "db2.sqlite", {gridMaster(), gridHeadings("naim"), gridSolution("nomotv")}});
    defs.push_back({3, "db3.sqlite", {gridMaster(), gridHeadings("naim1"), gridSolution("nomotv1"), gridHeadings("naim2"), gridSolution("nomotv2")}});
    defs.push_back({4, "db4.sqlite", {
        {"table1", {{"nomv", F::Integer}, {"vopr", F::Memo}, {"kind", F::Text}, {"kol", F::Integer}, {"och", F::Integer}}, "nomv", ""},
        {"naimtab", {{"nomv", F::Integer}, {"nomn", F::Integer}, {"naimg", F::Text}, {"naimv", F::Text}}, "nomv", "nomn"},
        {"otvtab", {{"nomv", F::Integer}, {"nomstr", F::Integer}, {"prav", F::Integer}}, "nomv", "nomstr"},
        {"naimone", {{"nomv", F::Integer}, {"nomot", F::Integer}, {"var", F::Text}}, "nomv", "nomot"},
        {"otvone", {{"nomv", F::Integer}, {"prav", F::Integer}}, "nomv", ""},
        {"otvtext", {{"nomv", F::Integer}, {"prav", F::Text}}, "nomv", ""},
    }});
    return defs;
}

} // namespace

const BankDef &bankDef(int level)
{
    static const std::vector<BankDef> defs = makeDefs();
    if (level < 1 || level > 4)
        throw std::out_of_range("bank level");
    return defs[level - 1];
}

QString bankPath(int level)
{
    return QStringLiteral("db/") + bankDef(level).file;
}

} // namespace bank
