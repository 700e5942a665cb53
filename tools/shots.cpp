// Renders a screen of the program to a PNG, for looking at layouts:
//   build/tools/shots WIDTHxHEIGHT main|help7|help8|help9|about OUT.png
// It runs from the program folder's files (build/program).
#include "shell/aboutbox.h"
#include "shell/application.h"
#include "shell/forms.h"
#include "shell/screen.h"
#include "toolkit/services.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>

// Swaps the shared services for fixed ones before the screens are built, then shows the chosen
// screen, paints it into an image and saves that. Returns 2 for too few arguments and 1 when
// saving fails.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QStringList size = QString::fromLatin1(argv[1]).split(QLatin1Char('x'));
    // "800x600" gives 800 by 600; a missing or non-numeric part becomes 0.
    const QSize screen(size.value(0).toInt(), size.value(1).toInt());
    const QString view = QString::fromLatin1(argv[2]);
    toolkit::Services &s = toolkit::Services::get();
    s.screenSize = [screen] { return screen; };
    s.programFolder = [] { return QStringLiteral(PROGRAM_DIR); };
    s.messageBox = [](QWidget *, const QString &) {};
    s.manualClock = true;
    createScreens();
    Form1->showScreen();
    QImage shot(screen, QImage::Format_RGB32);
    QPainter p(&shot);
    // Any other name falls back to Form1, which is how "main" and "about" get there.
    Screen *target = view == QLatin1String("help7") ? Form7 : view == QLatin1String("help8") ? Form8
                   : view == QLatin1String("help9") ? Form9 : Form1;
    if (target != Form1)
        target->showScreen();
    target->resize(screen);
    // Lets pending layout and show events run before the screen is painted.
    app.processEvents();
    target->render(&p);
    if (view == QLatin1String("about")) {
        static_cast<Screen *>(Form1)->N6Click();
        app.processEvents();
        // Painted over Form1 in the same image, offset by the box's own position.
        AboutBox->render(&p, AboutBox->pos());
    }
    p.end();
    return shot.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
