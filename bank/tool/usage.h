// SPDX-License-Identifier: GPL-3.0-or-later
// What `myslebor-bank --help` prints, in Russian or English; the manual pages
// of the bank tool are made from it, and a command missing here is not run.
#pragma once

#include "toolkit/usage.h"

namespace banktool {

// Holds the whole help text of the bank tool as data: sections, each with a heading, introductory
// paragraphs and a list of entries that pair a term with its description. Nothing is printed or
// chosen here; callers walk the sections in the order they stand, which is the order a reader sees
// them in. Most texts are pairs with Russian first and English second, and a single string serves
// where both languages share it, as with command lines that have no translated placeholder. The
// table is built on the first call and shared by later ones, so it must be treated as read-only. A
// change to a command's syntax, options or exit codes has to be carried here by hand, in both
// languages.
inline const std::vector<toolkit::UsageSection> &usage()
{
    using toolkit::UsageSection;
    // A function-local static is initialised once, on the first call, and C++ makes that safe when
    // several threads call together. The fields go by position: heading, paragraphs, entries, then
    // a flag. The flag is true on the two sections whose entries are commands, the local ones and
    // the PostgreSQL ones, and is left out for options, files, environment, exit status and
    // examples. A new command belongs in one of those two. Neighbouring string literals are joined
    // without a separator, so each piece needs its own space at the break, or two words run
    // together in the help.
    static const std::vector<UsageSection> sections{
        {{""},
         {{"Использование: myslebor-bank КОМАНДА [АРГУМЕНТЫ]", "Usage: myslebor-bank COMMAND [ARGUMENTS]"},
          {"Собирает, проверяет, выгружает и переносит банки вопросов программы «Мыслебор»: четыре файла SQLite db1.sqlite .. "
           "db4.sqlite, по одному на уровень. Папку банков любая команда принимает как --db DB_DIR (прежняя запись "
           "без --db, как build SRC_DIR DB_DIR, тоже понимается); без неё команда работает с папкой банков, "
           "которую использует сама программа, и называет её.",
           "Builds, checks, exports and moves the question banks of Мыслебор (myslebor): four SQLite files, "
           "db1.sqlite .. db4.sqlite, one for each level. Every command takes the banks folder as --db DB_DIR (the "
           "older form without --db, such as build SRC_DIR DB_DIR, is still understood); without it a command "
           "works on the banks folder the program itself uses and says which it is."}},
         {}},
        {{"Команды", "Commands"},
         {},
         {{{"build SRC_DIR [--db DB_DIR] [--keep-existing] [--shipped]"},
           {"Записывает банки из исходных файлов JSON (level1.json .. level4.json и clues/). Ошибка в источнике не "
            "записывает ничего и называет файл и место; с --keep-existing банк, который уже есть, остаётся как был; "
            "с --shipped банки записываются как поставляемые с этой версией (так их собирает пакет).",
            "Writes the banks from the JSON sources (level1.json .. level4.json and clues/). A bad source writes "
            "nothing and names the file and the place; with --keep-existing a bank already there is kept; with "
            "--shipped the banks are marked as those this version ships (as the package builds them)."}},
          {{"update [--db DB_DIR | CONNINFO]"},
           {"Обновляет банки, сделанные прежней версией, по банкам этой версии, все вместе или никак: добавляет "
            "поставляемые вопросы, которых в банке нет, и даёт поставляемым задачам их подсказки и решения по "
            "шагам. Вопросы учителя и изменённые учителем не трогает, удалённые не возвращает. Программа делает это "
            "сама при первом запуске новой версии там, где может писать в банки; для общей папки школы и сервера "
            "(от имени владельца схемы) это команда администратора.",
            "Brings banks made by an earlier version up to this version's, all of them or none: appends the "
            "shipped questions a bank lacks and gives the shipped puzzles their hints and step-by-step solutions. "
            "A teacher's own and changed questions are never touched, deleted ones do not come back. The program "
            "does it itself on the first start of a new version where it can write the banks; for a school-wide "
            "folder and the server (as the schema's owner) it is the administrator's command."}},
          {{"export OUT_DIR [--db DB_DIR]"},
           {"Записывает банки обратно в исходные файлы JSON.", "Writes the banks back as JSON sources."}},
          {{"check [--db DB_DIR]"},
           {"Проверяет каждый банк (проверка целостности SQLite, затем правила, которые нужны игре) и называет "
            "каждый изъян.",
            "Checks each bank (SQLite's own integrity check, then the rules the game needs) and names every "
            "defect."}},
          {{"import-mdb OLD_DIR [--db DB_DIR] [--overwrite]"},
           {"Переносит банки Access старой программы для Windows (db1.mdb .. db4.mdb); банк, который уже есть, "
            "заменяется только с --overwrite.",
            "Moves the Access banks of the old Windows program (db1.mdb .. db4.mdb) into banks; a bank already "
            "there is replaced only with --overwrite."}},
          {{"where"},
           {"Показывает папки, которые использует программа: справку и рисунки, банки вопросов и файл настроек "
            "школы.",
            "Prints the folders the program uses: help and pictures, the question banks and the school's "
            "settings file."}},
          {{"init-folder FOLDER --group GROUP"},
           {"Общая папка банков школы (от имени root): папка группы учителей с битом setgid, в неё копируются "
            "поставляемые банки, которых там нет. Писать в банки могут только учителя группы, ученики только "
            "читают. Затем строка «banks = FOLDER» в /etc/myslebor.conf.",
            "A school-wide banks folder (as root): the folder of the teachers' group with the setgid bit, filled "
            "with each shipped bank it lacks. Only the group's teachers write the banks, pupils read them. Then "
            "the line \"banks = FOLDER\" in /etc/myslebor.conf."}},
          {{"explain LEVEL NUMBER [--db DB_DIR]"},
           {"Решение задачи с таблицей (уровни 2, 3 и 4) по шагам, как его рассказывает «Почему?»; у вопроса с "
            "вариантами или с ответом словом (уровни 1 и 4) — его подсказка и пояснение.",
            "The solution of a grid puzzle (levels 2, 3 and 4) step by step, as «Почему?» tells it; for a "
            "choose-one or typed question (levels 1 and 4) its hint and explanation."}},
          {{"generate --level 2|3|4 --size N --count K --difficulty лёгкая|средняя|сложная [--seed S] "
            "[--theme ТЕМА] SRC_DIR",
            "generate --level 2|3|4 --size N --count K --difficulty лёгкая|средняя|сложная [--seed S] "
            "[--theme THEME] SRC_DIR"},
           {"Добавляет K новых задач с таблицами N x N (N от 3 до 5) в исходные файлы SRC_DIR, у каждой одно "
            "решение, и печатает их с решениями. Одно зерно даёт те же задачи; задача, которая уже есть, не "
            "добавляется. Затем build.",
            "Appends K new grid puzzles of N x N (N from 3 to 5), each with one solution, to the sources in "
            "SRC_DIR and prints them with their keys. One seed gives the same puzzles; a puzzle already there is "
            "not added. Then build."}},
          {{"generate --level 1|4 --kind KIND --count K --difficulty лёгкая|средняя|сложная [--seed S] SRC_DIR"},
           {"Добавляет K новых задач одного вида (ряды чисел, лишнее слово, взвешивания…) в исходные файлы SRC_DIR "
            "уровня 1 или «Прозорлина», у каждой один верный ответ, подсказка и пояснение (explanations.json), и "
            "печатает их. Одно зерно даёт те же задачи; задача, которая уже есть, не добавляется. Затем build.",
            "Appends K new tasks of one kind (number sequences, the odd word out, weighings...) to the sources "
            "in SRC_DIR of level 1 or Прозорлин, each with one right answer, a hint and an explanation "
            "(explanations.json), and prints them. One seed gives the same tasks; a task already there is not "
            "added. Then build."}},
          {{"generate --kinds"},
           {"Виды задач для generate --kind и возраст, с которого их дают.",
            "The kinds of task for generate --kind and the age each is offered from."}},
          {{"print LEVEL NUMBERS... --out FILE.pdf [--key] [--db DB_DIR]"},
           {"Вопросы для урока на листах A4 (номера: 3 5 7-9; вопрос другого уровня — с его номером впереди: 2:5); "
            "с --key в конце ответы с пояснениями и решения.",
            "Questions for a lesson on A4 sheets (numbers: 3 5 7-9; a question of another level with its level "
            "first: 2:5); with --key the answers with their explanations and the solutions at the end."}},
          {{"export-gift LEVEL FILE [--db DB_DIR]"},
           {"Вопросы уровня 1 или 4 в файл GIFT для Moodle; задачи с таблицами не выгружаются и называются.",
            "The questions of level 1 or 4 as a GIFT file for Moodle; grid puzzles are left out and named."}},
          {{"import-gift LEVEL FILE [--db DB_DIR] [--skip-refused]"},
           {"Вопросы из файла GIFT в конец банка уровня 1 или 4: все или ни одного; каждый вопрос, который нельзя перенести, назван. С --skip-refused добавляются остальные.",
            "Appends the questions of a GIFT file to the bank of level 1 or 4: all of them or none, naming every one that cannot come. With --skip-refused the others are added."}}},
         true},
        {{"Общий банк на сервере PostgreSQL", "A shared bank on a PostgreSQL server"},
         {{"CONNINFO: строка соединения libpq (\"host=... dbname=... user=...\" или postgresql://...). Пароль "
           "берётся из файла паролей libpq (~/.pgpass), не из командной строки.",
           "CONNINFO: a libpq connection string (\"host=... dbname=... user=...\" or postgresql://...). The "
           "password comes from libpq's password file (~/.pgpass), never from the command line."}},
         {{{"init-server CONNINFO [--room NAME --computers N]..."},
           {"Создаёт банк на сервере и печатает SQL ролей учеников и учителей; с --room и --computers ещё по входу на "
            "каждый компьютер класса: NAME_01 .. NAME_N, по паре на каждый класс. SQL можно выполнить ещё раз: роль, "
            "которая уже есть, остаётся.",
            "Creates the bank on the server and prints the SQL of the pupils' and teachers' roles; with --room and "
            "--computers also a login for each computer of the room: NAME_01 .. NAME_N, a pair for each room. The SQL "
            "may be run again: a role already there is kept."}},
          {{"upgrade-server CONNINFO [--room NAME --computers N]..."},
           {"Обновляет банк на сервере, созданный прежней версией, убирает настройки, которые входы учеников "
            "задали себе сами, и печатает SQL ролей; ждёт, пока другие сеансы отпустят банк, и называет их.",
            "Upgrades a bank on the server made by an earlier version, clears the defaults pupils' logins set for "
            "themselves, and prints the SQL of the roles; waits for other sessions to let the bank go, and names "
            "them."}},
          {{"push [DB_DIR] CONNINFO [--overwrite]"},
           {"Банки из папки на сервер, каждый уровень целиком или никак; уровень, у которого на сервере уже "
            "есть вопросы, заменяется только с --overwrite. Без DB_DIR — папка банков программы (у root — его "
            "собственная, заполненная поставляемыми банками).",
            "Copies the banks of a folder to the server, each level whole or not at all; a level with questions "
            "on the server is replaced only with --overwrite. Without DB_DIR: the program's banks folder (root's "
            "own, filled from the shipped banks)."}},
          {{"pull CONNINFO DB_DIR [--overwrite]"},
           {"Банки с сервера в файлы папки; файл, который уже есть, заменяется только с --overwrite.",
            "Brings the server's banks back into files of the folder; a file already there is replaced only "
            "with --overwrite."}},
          {{"check CONNINFO"},
           {"Проверяет банки на сервере так же, как check проверяет файлы, и называет настройки, которые входы "
            "учеников задали себе на сервере.",
            "Checks the banks on the server as check checks files, and names the defaults pupils' logins set for "
            "themselves on the server."}},
          {{"district-join КОД --school CONNINFO --district CONNINFO [--role ИМЯ]",
            "district-join CODE --school CONNINFO --district CONNINFO [--role NAME]"},
           {"Школа вступает в район (логическая репликация PostgreSQL): её результаты с кодом школы идут на сервер "
            "района, вопросы района — в базу myslebor_district на сервере школы, где их только читают. Сначала "
            "проверяет оба сервера (wal_level = logical, роль репликации, по умолчанию myslebor_replication, "
            "свободный слот) и при отказе ничего не меняет; школа, которая уже в районе, остаётся как была. "
            "--school-link и --district-link — как серверы подключаются друг к другу (без пароля: он в ~/.pgpass).",
            "Joins a school to a district (PostgreSQL's logical replication): its results, tagged with the school's "
            "code, go to the district's server, the district's questions into the database myslebor_district on "
            "the school's server, where they are only read. Checks both servers first (wal_level = logical, the "
            "replication role, myslebor_replication by default, a free slot) and changes nothing when it refuses; "
            "a school already joined stays as it is. --school-link and --district-link: how the servers connect "
            "to each other (without a password: it lives in ~/.pgpass)."}},
          {{"district-leave КОД --school CONNINFO --district CONNINFO",
            "district-leave CODE --school CONNINFO --district CONNINFO"},
           {"Школа выходит из района: подписки, слоты, публикация и база вопросов района на сервере школы "
            "убираются; полученные районом игры остаются у района.",
            "The school leaves the district: the subscriptions, slots, publication and the database of the "
            "district's questions on the school's server go; the games the district received stay there."}},
          {{"district-state CONNINFO [КОД]", "district-state CONNINFO [CODE]"},
           {"Состояние района по каждой школе: подписка включена и работает ли, когда пришло последнее сообщение, "
            "сколько игр получено и когда пришла последняя (и через сколько секунд после записи в школе).",
            "The district's state for each school: whether its subscription is on and working, when the last "
            "message came, how many games arrived and when the last one did (and how many seconds after it was "
            "stored at the school)."}},
          {{"district-copy УРОВЕНЬ НОМЕР... --from CONNINFO --to CONNINFO",
            "district-copy LEVEL NUMBER... --from CONNINFO --to CONNINFO"},
           {"Учитель выбирает вопросы района (номер или промежуток 5-7) из базы myslebor_district сервера школы "
            "(--from) и добавляет их в конец банка школы (--to), все вместе или ни одного; дальше уровень "
            "показывает их рядом с вопросами школы.",
            "A teacher picks the district's questions (a number or a range 5-7) from the database myslebor_district "
            "of the school's server (--from) and appends them to the school's bank (--to), all of them or none; "
            "the level then shows them beside the school's own."}}},
         true},
        {{"Параметры", "Options"},
         {},
         {{{"--help"}, {"Показать эту справку и выйти.", "Print this help and exit."}},
          {{"--version"}, {"Показать версию и выйти.", "Print the version and exit."}}}},
        {{"Файлы", "Files"},
         {},
         {{{"db1.sqlite .. db4.sqlite"},
           {"Банки вопросов уровней 1–4 в папке банков.", "The question banks of levels 1 to 4 in the banks folder."}},
          {{"server.conf"},
           {"Строка «connection = CONNINFO» в папке банков: программа берёт вопросы с сервера.",
            "A line \"connection = CONNINFO\" in the banks folder: the program takes its questions from the "
            "server."}},
          {{"/etc/myslebor.conf"},
           {"Строка «banks = FOLDER»: общая папка банков школы.",
            "A line \"banks = FOLDER\": the school-wide banks folder."}}}},
        {{"Окружение", "Environment"},
         {},
         {{{"MYSLEBOR_CONFIG"},
           {"Другой файл вместо /etc/myslebor.conf.", "Another file to read instead of /etc/myslebor.conf."}},
          {{"LANGUAGE, LC_ALL, LC_MESSAGES, LANG"},
           {"Английский язык этой справки (en_US.UTF-8 и другие en); иначе русский.",
            "English for this help (en_US.UTF-8 and any other en); Russian otherwise."}}}},
        {{"Код возврата", "Exit status"},
         {},
         {{{"0"}, {"Сделано.", "Done."}},
          {{"1"},
           {"Не сделано (сказано почему), или check нашёл изъян.", "Not done (and said why), or check found a defect."}},
          {{"2"}, {"Команда записана неверно: печатается эта справка.", "The command is mistyped: this help is printed."}},
          {{"3"},
           {"import-mdb перенёс банки, но с перечисленными изъянами.",
            "import-mdb moved the banks, but with the defects listed."}}}},
        {{"Примеры", "Examples"},
         {},
         {{{"myslebor-bank where"},
           {"Какие папки использует программа в этой учётной записи.",
            "Which folders the program uses in this account."}},
          {{"myslebor-bank check"}, {"Проверить банки, с которыми играет программа.", "Check the banks the program plays."}},
          {{"myslebor-bank init-folder /srv/myslebor --group teachers"},
           {"Общая папка банков для учителей группы teachers (от имени root); затем строка «banks = /srv/myslebor» "
            "в /etc/myslebor.conf.",
            "A school-wide banks folder for the teachers of the group teachers (as root); then the line "
            "\"banks = /srv/myslebor\" in /etc/myslebor.conf."}},
          {{"myslebor-bank update /srv/myslebor"},
           {"После установки новой версии: новые поставляемые вопросы в общую папку школы (от имени учителя или "
            "root); вопросы учителей остаются как были.",
            "After installing a new version: the new shipped questions into the school-wide folder (as a teacher "
            "or root); the teachers' own questions stay as they are."}},
          {{"myslebor-bank import-mdb /media/old/db --overwrite"},
           {"Перенести банки старой программы для Windows в папку банков программы.",
            "Move the banks of the old Windows program into the program's banks folder."}},
          {{"myslebor-bank export /tmp/src"},
           {"Выгрузить банки в исходные файлы JSON; после правки их собирает myslebor-bank build /tmp/src.",
            "Write the banks out as JSON sources; after editing, myslebor-bank build /tmp/src builds them back."}},
          {{"myslebor-bank explain 2 12"},
           {"Решение задачи 12 второго уровня по шагам.", "The solution of puzzle 12 of level 2, step by step."}},
          {{"myslebor-bank print 2 3 5 7-9 --out урок.pdf --key"},
           {"Лист для урока с вопросами 3, 5, 7, 8 и 9 второго уровня, в конце ответы и решения.",
            "A worksheet of questions 3, 5, 7, 8 and 9 of level 2, the answers and solutions at the end."}},
          {{"myslebor-bank export-gift 1 уровень1.gift"},
           {"Вопросы первого уровня в файл GIFT для Moodle.", "The questions of level 1 as a GIFT file for Moodle."}},
          {{"myslebor-bank push /usr/share/myslebor/db \"host=school-server dbname=myslebor user=admin "
            "sslmode=require\""},
           {"Поставляемые банки на сервер класса; пароль администратора берётся из ~/.pgpass.",
            "The shipped banks onto the classroom server; the administrator's password comes from ~/.pgpass."}}}},
    };
    // The reference stays valid until static objects are destroyed at program exit, so callers may
    // keep it, or pointers into the sections, without copying. Since the function is inline, each
    // source file that includes this header gets the same table, not one of its own.
    return sections;
}

} // namespace banktool
