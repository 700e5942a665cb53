// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform1.h"

#include <QDir>
#include "bank/server.h"
#include "screen/picture.h"
#include "startpanel.h"

#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/dispatch.h"
#include "toolkit/services.h"

#include <QCloseEvent>
#include <QLabel>

TForm1::TForm1(QWidget *parent) : Screen(QStringLiteral("Form1"), QString(), parent)
{
    setBackground(&builtinPicture);
    // FormCreate rethrows when the school's picture cannot be loaded, so it goes through
    // toolkit::dispatch instead of being called directly. The built-in background is already set
    // by then.
    toolkit::dispatch(this, [this] { FormCreate(); });
}

void TForm1::FormCreate()
{
    welcomeShown = false;
    const QSize size = toolkit::Services::get().screenSize();
    // the school's picture for the screen: 800 x 600 has its own, every
    // other screen takes the 1024 x 768 one (scaled where it is not that size)
    try {
        if (size == QSize(800, 600))
            setBackground(loadPicture(toolkit::programFile(QStringLiteral("fon800.jpg"))));
        else
            setBackground(loadPicture(toolkit::programFile(QStringLiteral("fon1024.jpg"))));
    } catch (const toolkit::Error &) {
        // Set before the rethrow, so the window has a picture whatever the caller does with the
        // error.
        setBackground(builtinPicture()); // the built-in picture stands in
        throw;
    }
}

void TForm1::createControls()
{
    Start = new StartPanel(this);
}

void TForm1::placeControls()
{
    Start->place(toolkit::Services::get().screenSize());
}

QString TForm1::banksNote;
QString TForm1::upgradeNote;

QStringList TForm1::welcomeLines()
{
    QStringList lines{QStringLiteral("Начните работу с программой, используя главное меню!"),
                      QStringLiteral("Перед игрой внимательно изучите раздел \"Помощь\"!"),
                      QStringLiteral("Рекомендуется сначала разобраться с задачами первых трёх уровней, а затем приступить к уровню \"Прозорлин\""),
                      QStringLiteral("Внимание!")};
    // where this copy really keeps its banks
    const toolkit::Services &s = toolkit::Services::get();
    const QString banks = s.banksFolder ? s.banksFolder() : QString();
    QString server;
    try {
        if (!banks.isEmpty())
            server = bank::serverConnection(QDir(banks).absolutePath() + QLatin1Char('/'));
    } catch (const toolkit::Error &) {
        // a server.conf that cannot be read: the level that opens the banks says what is wrong
    }
    if (!server.isEmpty())
        lines << QStringLiteral("Вопросы программа берёт с сервера %1 (так указано в файле %2 в папке %3)")
                     .arg(bank::describeServer(server), QLatin1String(bank::kServerConf), QDir::toNativeSeparators(banks));
    else if (banks.isEmpty() || QDir(banks) == QDir(toolkit::programFile(QStringLiteral("db/"))))
        lines << QStringLiteral("Для корректной работы программы базы вопросов должны лежать в папке db рядом с программой");
    else
        lines << QStringLiteral("Базы вопросов программа берёт из папки %1").arg(QDir::toNativeSeparators(banks));
    if (!banksNote.isEmpty())
        lines << banksNote;
    if (!upgradeNote.isEmpty())
        lines << upgradeNote;
    return lines;
}

void TForm1::FormActivate()
{
    if (Start) // the player may have changed on the results screen
        Start->refresh();
    if (welcomeShown)
        return;
    toolkit::showMessage(this, welcomeLines().join(QLatin1Char('\n')));
    welcomeShown = true;
}

// The order matters: mayQuit can still keep the program open, so nothing is shut down before it
// agrees. The explicit quit() at the end is needed because main() turned off quitting on the last
// closed window.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (!toolkit::mayQuit(this)) {
        event->ignore(); // something unsaved, and the user stays
        return;
    }
    toolkit::quitting();
    event->accept();
    toolkit::Services::get().quit();
}
