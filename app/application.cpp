// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "shell/aboutbox.h"
#include "screen/forms.h"
#include "shell/tform1.h"
#include "shell/tform7.h"
#include "shell/tform8.h"
#include "shell/tform9.h"
#include "shell/tform10.h"

#include "editor/tform6.h"
#include "levels/tform11.h"
#include "levels/tform2.h"
#include "levels/tform3.h"
#include "levels/tform4.h"
#include "levels/tform5.h"

#include "toolkit/dialogs.h"
#include "toolkit/keys.h"

#include <QApplication>
#include "toolkit/activation.h"
#include "toolkit/services.h"

// Builds and tears down the program's windows and gives the process its names. createScreens fills
// the global pointers Form1 to Form11 and AboutBox, and destroyScreens deletes those widgets and
// sets the pointers back to null. A QApplication must exist before createScreens runs, because
// qApp is dereferenced at once.
void createScreens()
{
    toolkit::enterPressesButtons(*qApp);
    toolkit::markersGrowWithText(*qApp);
    // Activation is one object for the whole process and outlives the screens, so it is reset
    // before new ones are registered.
    toolkit::Activation::get().reset();
    toolkit::resetQuitGuards();
    Form1 = new TForm1;
    toolkit::Activation::get().setMain(Form1);
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5;
    auto *about = new TAboutBox;
    AboutBox = about;
    toolkit::Activation::get().setFloating(about);
    // Reads the global AboutBox, so it must come after that assignment.
    placeAboutBox();
    Form6 = new TForm6;
    Form7 = new TForm7;
    Form8 = new TForm8;
    Form9 = new TForm9;
    Form10 = new TForm10;
    Form11 = new TForm11;
}

void nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("myslebor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Мыслебор"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.myslebor.myslebor"));
}

void placeAboutBox()
{
    const QSize screen = toolkit::Services::get().screenSize();
    // A 400x300 box on a 1920x1080 screen goes to (760, 390).
    AboutBox->move((screen.width() - AboutBox->width()) / 2, (screen.height() - AboutBox->height()) / 2);
}

void destroyScreens()
{
    // in the reverse order of creation
    for (QWidget *w : std::initializer_list<QWidget *>{Form11, Form10, Form9, Form8, Form7, Form6, AboutBox, Form5, Form4, Form3, Form2, Form1})
        delete w;
    Form1 = Form2 = Form3 = Form4 = Form5 = Form6 = Form7 = Form8 = Form9 = Form10 = Form11 = nullptr;
    AboutBox = nullptr;
    // Activation was given Form1 and the About box, both deleted by now.
    toolkit::Activation::get().reset();
}
