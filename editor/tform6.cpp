#include "tform6.h"
#include "shell/picture.h"

#include "toolkit/services.h"

TForm6::TForm6(QWidget *parent) : Screen(QStringLiteral("Form6"), QStringLiteral("N7"), parent), data(6)
{
    setBackground(builtinPicture());
}

void TForm6::FormActivate()
{
    data.activate(toolkit::Services::get().programFolder());
}
