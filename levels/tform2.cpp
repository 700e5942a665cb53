#include "tform2.h"
#include "shell/picture.h"

#include "toolkit/services.h"

TForm2::TForm2(QWidget *parent) : Screen(QStringLiteral("Form2"), QStringLiteral("N11"), parent), data(2)
{
    setBackground(builtinPicture());
}

void TForm2::FormActivate()
{
    data.activate(toolkit::Services::get().programFolder());
}
