// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

// The bank tool's commands: each a function of the words after its name,
// in the table commands() (commands.cpp), which names the same commands as
// the help (usage.h). A command returns the exit status; an Error it raises
// is said on stderr and ends it with 1.
namespace banktool {

// The words after the command, taken out as the command reads them.
class Arguments {
public:
    explicit Arguments(QStringList words) : m_words(std::move(words)) {}

    // every "--name" taken out: whether there was one
    bool flag(const char *name);
    // "--name VALUE" taken out: VALUE, or empty when there is no "--name";
    // a "--name" with nothing after it raises an Error (`missing`, else
    // "После --name нужно значение")
    QString option(const char *name, const QString &missing = {});
    // The banks folder of a command that takes `count` other words: --db
    // DB_DIR, else (the older form) a word more at `at`, else the program's
    // own folder (said on stderr). None when the words do not fit.
    std::optional<QString> banks(qsizetype count, qsizetype at);

    qsizetype size() const { return m_words.size(); }
    bool isEmpty() const { return m_words.isEmpty(); }
    const QString &operator[](qsizetype i) const { return m_words[i]; }
    const QStringList &words() const { return m_words; }

private:
    QStringList m_words;
};

struct Command {
    const char *name; // as the help names it
    int (*run)(Arguments &);
};

// every command, in the order of the help
const std::vector<Command> &commands();
// the command of that name, or none
const Command *command(const QString &name);

// where the tool speaks: stdout for results, stderr for problems
QTextStream &out();
QTextStream &err();
// the help in the user's language
QString usageText();
// the help on stderr, for a mistyped command: exit status 2
int mistyped();
// the banks folder the program uses, said on stderr so that output stays clean
QString defaultBanks();
// a level's bank file in a banks folder
QString dbFile(const QString &dir, int level);
// a connection string or URI rather than a folder
bool isServer(const QString &arg);
// a level given as text: from `from` to 4, else an Error
int levelArgument(const QString &text, int from = 1);

// The commands, by the file that holds them.
// sources.cpp: the JSON sources
int build(Arguments &a);
int exportBanks(Arguments &a);
// update.cpp: banks of an earlier release brought up to this one's
int updateBanks(Arguments &a);
// check.cpp: the banks checked, as files or on the server
int check(Arguments &a);
// mdb.cpp: the old program's Access banks
int importMdb(Arguments &a);
// folders.cpp: the folders the program uses, a school-wide one
int where(Arguments &a);
int initFolder(Arguments &a);
// puzzles.cpp: grid puzzles, their keys and new ones
int explain(Arguments &a);
int generate(Arguments &a);
// tasks.cpp: new tasks beyond the grids (generate --kind, --kinds)
int generateTasks(Arguments &a);
int listKinds(Arguments &a);
// lessons.cpp: questions for a lesson outside the program
int print(Arguments &a);
int exportGift(Arguments &a);
int importGift(Arguments &a);
// server.cpp: the shared bank on PostgreSQL
int initServer(Arguments &a);
int upgradeServer(Arguments &a);
int push(Arguments &a);
int pull(Arguments &a);
// district.cpp: a district of schools by logical replication
int districtJoin(Arguments &a);
int districtLeave(Arguments &a);
int districtState(Arguments &a);
int districtCopy(Arguments &a);

} // namespace banktool
