// SPDX-License-Identifier: GPL-3.0-or-later
// A program's --help, in Russian or in English, from one table. The manual
// pages are made from what it prints (assets/install/man/make-man.cmake), so
// the two cannot part: a heading stands at the start of a line and ends with
// a colon, an entry's term stands two spaces in (its continuation four), the
// entry's text six; any other line at the start is running text.
#pragma once

#include <QString>
#include <vector>

namespace toolkit {

struct Said {
    const char *ru;
    const char *en = nullptr; // none: the same in both languages
};

struct UsageEntry {
    Said term; // as typed: "build SRC_DIR [--db DB_DIR] [--keep-existing]"
    Said text;
};

struct UsageSection {
    Said heading;                  // empty for the lines before the first heading
    std::vector<Said> paragraphs;  // running text before the entries
    std::vector<UsageEntry> entries;
    bool commands = false;         // the entries are a tool's commands
};

enum class Language { Russian, English };

// The language of the help: English when the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set names English; Russian otherwise (the
// program's own language, also for C and POSIX).
Language usageLanguage();

// The help as printed: lines wrapped to 79 columns.
QString usageText(const std::vector<UsageSection> &sections, Language language);

// The first word of each entry's term in the sections of commands: the
// commands a tool takes, each once, in their order.
QStringList usageCommands(const std::vector<UsageSection> &sections);

} // namespace toolkit
