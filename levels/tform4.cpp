#include "tform4.h"
#include "shell/picture.h"

#include "toolkit/services.h"

TForm4::TForm4(QWidget *parent) : Screen(QStringLiteral("Form4"), QStringLiteral("N31"), parent), data(4)
{
    setBackground(builtinPicture());
}

void TForm4::FormActivate()
{
    data.activate(toolkit::Services::get().programFolder());
}
