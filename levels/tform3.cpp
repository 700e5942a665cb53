#include "tform3.h"
#include "shell/picture.h"

TForm3::TForm3(QWidget *parent) : Screen(QStringLiteral("Form3"), QStringLiteral("N21"), parent)
{
    setBackground(builtinPicture());
}
