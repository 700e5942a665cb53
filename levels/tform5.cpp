#include "tform5.h"
#include "shell/picture.h"

#include "toolkit/services.h"

TForm5::TForm5(QWidget *parent) : Screen(QStringLiteral("Form5"), QStringLiteral("N2"), parent), data(5)
{
    setBackground(builtinPicture());
}

void TForm5::FormActivate()
{
    data.activate(toolkit::Services::get().programFolder());
}
