#include "tform4.h"
#include "shell/picture.h"

TForm4::TForm4(QWidget *parent) : Screen(QStringLiteral("Form4"), QStringLiteral("N31"), parent)
{
    setBackground(builtinPicture());
}
