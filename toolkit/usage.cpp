// SPDX-License-Identifier: GPL-3.0-or-later
#include "usage.h"

#include <QStringList>

namespace toolkit {

namespace {

// Builds the usage text in Russian or English from a list of sections, and picks out the command
// words from the same list. The language comes from the environment; usageText() turns each
// heading, paragraph and entry into lines and joins them. Wrapped lines aim at this width, indent
// included.
constexpr int kWidth = 79;

QString in(const Said &said, Language language)
{
    // A text with no English falls back to its Russian.
    return QString::fromUtf8(language == Language::English && said.en ? said.en : said.ru);
}

// words wrapped to the width, each line with the indent (the first with its own)
void wrap(QStringList &lines, const QString &text, const QString &first, const QString &rest)
{
    QString line = first;
    bool empty = true;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The added 1 is the joining space. A line's first word skips this test, so a word wider
        // than the line stays whole and runs over.
        if (!empty && line.size() + 1 + word.size() > kWidth) {
            lines << line;
            line = rest;
            empty = true;
        }
        line += (empty ? QString() : QStringLiteral(" ")) + word;
        empty = false;
    }
    if (!empty)
        lines << line;
}

} // namespace

Language usageLanguage()
{
    // LANGUAGE is a list (ru:en); the others name one locale (en_GB.UTF-8)
    QString chosen = qEnvironmentVariable("LANGUAGE").section(QLatin1Char(':'), 0, 0);
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first value that is not empty wins: with LANGUAGE empty and LC_ALL=en_GB.UTF-8, LANG
        // is not read.
        if (!chosen.isEmpty())
            break;
        chosen = qEnvironmentVariable(variable);
    }
    // Any other locale, or none set, gives Russian.
    return chosen.startsWith(QLatin1String("en")) ? Language::English : Language::Russian;
}

QString usageText(const std::vector<UsageSection> &sections, Language language)
{
    QStringList lines;
    for (const UsageSection &section : sections) {
        if (!lines.isEmpty())
            lines << QString();
        if (section.heading.ru && *section.heading.ru)
            lines << in(section.heading, language) + QLatin1Char(':');
        for (const Said &paragraph : section.paragraphs)
            wrap(lines, in(paragraph, language), QString(), QString());
        for (const UsageEntry &entry : section.entries) {
            // The term starts at column 2 and continues at 4; its text stands at 6, leaving 73
            // characters for words.
            wrap(lines, in(entry.term, language), QStringLiteral("  "), QStringLiteral("    "));
            wrap(lines, in(entry.text, language), QStringLiteral("      "), QStringLiteral("      "));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList usageCommands(const std::vector<UsageSection> &sections)
{
    QStringList commands;
    for (const UsageSection &section : sections) {
        if (!section.commands)
            continue;
        for (const UsageEntry &entry : section.entries) {
            // The Russian term is read whatever the display language; its first word is the
            // command, so terms differing only in their arguments give one command.
            const QString command = QString::fromUtf8(entry.term.ru).section(QLatin1Char(' '), 0, 0);
            if (!commands.contains(command))
                commands << command;
        }
    }
    return commands;
}

} // namespace toolkit
