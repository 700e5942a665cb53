// SPDX-License-Identifier: GPL-3.0-or-later
// What `myslebor --help` prints, in Russian or English; the program's manual
// pages are made from it.
#pragma once

#include "toolkit/usage.h"

namespace app {

// Supplies the help text as data and leaves the layout and the choice of language to its caller.
// main passes the table to toolkit::usageText together with toolkit::usageLanguage, converts the
// result to the local 8-bit encoding and prints it. This happens before a QApplication is
// constructed, so nothing in the table may depend on one. The text describes behaviour that is
// implemented elsewhere, such as the options main compares and the folders the bank code picks,
// and nothing ties the two together: a change there needs the matching entry changed here, in both
// languages.
inline const std::vector<toolkit::UsageSection> &usage()
{
    using toolkit::UsageSection;
    // A section is a title, then its paragraphs, then its entries, and an entry is a term followed
    // by its description. The position decides the meaning, so an unused part keeps its empty
    // braces: "Options" has {} for paragraphs before its entries, while the first section ends
    // with {} for entries. Texts in two languages put Russian first and English second; swapping
    // them still compiles. Terms such as "--help" are given once. Adjacent literals are joined
    // without a separator, so a piece that ends between words needs its own trailing space, and a
    // comma lost between the languages would merge them into one string.
    static const std::vector<UsageSection> sections{
        {{""},
         {{"Использование: myslebor [--help] [--version]", "Usage: myslebor [--help] [--version]"},
          {"Мыслебор — тренажёр логического мышления для детей младшего и среднего школьного возраста. Главное меню "
           "ведёт к четырём уровням (вопросы с вариантами ответа, логические таблицы со знаками «+» и «-», две "
           "таблицы и «Прозорлин» под общим временем), к «Тренировке», к редактору вопросов и результатам для "
           "учителя и к справке. Программа занимает весь экран; вторая копия, запущенная в том же сеансе на том же "
           "экране, выводит на передний план первую.",
           "Мыслебор (myslebor) is a full-screen trainer of logical thinking for children of primary and middle "
           "school age, with a Russian interface. The main menu leads to four levels (multiple-choice questions, "
           "logic grids marked with \"+\" and \"-\", two grids, and Прозорлин under one countdown), to "
           "«Тренировка», to the question editor and the results for teachers, and to the help pages. A second "
           "copy started in the same login session on the same display brings the first to the front."}},
         {}},
        {{"Параметры", "Options"},
         {},
         {{{"--help"}, {"Показать эту справку и выйти.", "Print this help and exit."}},
          {{"--version"}, {"Показать версию и выйти.", "Print the version and exit."}}}},
        {{"Файлы", "Files"},
         {{"Где лежат файлы этой копии программы, показывает myslebor-bank where.",
           "myslebor-bank where prints where this copy of the program keeps its files."}},
         {{{"db/"},
           {"Банки вопросов db1.sqlite .. db4.sqlite рядом с программой: переносная копия программы берёт их, "
            "если в папку можно записывать.",
            "The question banks db1.sqlite .. db4.sqlite beside the executable: a portable copy of the program "
            "uses them when the folder is writable."}},
          {{"/etc/myslebor.conf"},
           {"Строка «banks = FOLDER» задаёт общую папку банков школы для всех учётных записей компьютера "
            "(её готовит myslebor-bank init-folder).",
            "A line \"banks = FOLDER\" names a school-wide banks folder for every account of the computer "
            "(myslebor-bank init-folder makes it)."}},
          {{"~/.local/share/myslebor/db/"},
           {"Иначе собственные банки пользователя: при первом запуске в них копируются поставляемые банки, потом "
            "они не перезаписываются.",
            "The user's own banks otherwise: filled from the shipped banks on the first start and never "
            "overwritten afterwards."}},
          {{"server.conf"},
           {"Строка «connection = CONNINFO» в папке банков: вопросы берутся с сервера PostgreSQL школы, пароль из "
            "~/.pgpass.",
            "A line \"connection = CONNINFO\" in the banks folder: the questions come from the school's "
            "PostgreSQL server, the password from ~/.pgpass."}},
          {{"results.sqlite"},
           {"Запись сыгранных игр и каждого ответа (экран «Результаты»): рядом с банками, если папка банков своя, "
            "иначе в ~/.local/share/myslebor/. В папке пользователя файл доступен только ему самому.",
            "The record of games and of every answer (the «Результаты» screen): beside the banks when the banks "
            "folder is the player's own, else in ~/.local/share/myslebor/. In the user's folder only that user "
            "can read it."}},
          {{"~/.config/myslebor/myslebor.conf"},
           {"Настройки: имя игрока за этим компьютером, возраст и выбор каждого игрока (например, «Читать вслух»).",
            "The settings: the name of the player at this computer, each player's age and choices (such as "
            "«Читать вслух»)."}},
          {{"/usr/share/myslebor/"},
           {"Справка, рисунки и поставляемые банки.", "Help documents, pictures and the shipped banks."}}}},
        {{"Окружение", "Environment"},
         {},
         {{{"MYSLEBOR_CONFIG"},
           {"Другой файл вместо /etc/myslebor.conf.", "Another file to read instead of /etc/myslebor.conf."}},
          {{"XDG_DATA_DIRS"},
           {"Где ещё искать справку и рисунки (папка myslebor), если их нет рядом с программой.",
            "Where else to look for the help and pictures (a myslebor folder) when they are not beside the "
            "program."}},
          {{"LANGUAGE, LC_ALL, LC_MESSAGES, LANG"},
           {"Английский язык этой справки (en_US.UTF-8 и другие en); иначе русский. Сама программа говорит "
            "по-русски.",
            "English for this help (en_US.UTF-8 and any other en); Russian otherwise. The program itself speaks "
            "Russian."}}}},
        {{"Примеры", "Examples"},
         {},
         {{{"myslebor"}, {"Запустить программу на весь экран.", "Start the program, full screen."}},
          {{"myslebor-bank where"},
           {"Где программа в этой учётной записи берёт справку, банки вопросов и настройки школы.",
            "Where the program in this account finds its help, question banks and the school's settings."}},
          {{"MYSLEBOR_CONFIG=/tmp/school.conf myslebor"},
           {"Попробовать другой файл настроек школы, не меняя /etc/myslebor.conf (его пример с пояснениями: "
            "/usr/share/doc/myslebor/examples/myslebor.conf).",
            "Try another school settings file without changing /etc/myslebor.conf (a commented example: "
            "/usr/share/doc/myslebor/examples/myslebor.conf)."}},
          {{"LANG=en_US.UTF-8 myslebor --help"}, {"Эта справка по-английски.", "This help in English."}}}},
    };
    // The table is built on the first call and later calls return the same object, in whichever
    // source file they are made, since a static local of an inline function is shared across the
    // program. Callers get a const reference that stays good until the statics are destroyed at
    // exit, so they need not copy it. The order of sections and entries is the order written
    // above.
    return sections;
}

} // namespace app
