#include "tform3.h"
#include "shell/picture.h"

#include "toolkit/services.h"

TForm3::TForm3(QWidget *parent) : Screen(QStringLiteral("Form3"), QStringLiteral("N21"), parent), data(3)
{
    setBackground(builtinPicture());
}

void TForm3::FormActivate()
{
    data.activate(toolkit::Services::get().programFolder());
}
