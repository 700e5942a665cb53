#include "tform6.h"
#include "shell/picture.h"

TForm6::TForm6(QWidget *parent) : Screen(QStringLiteral("Form6"), QStringLiteral("N7"), parent)
{
    setBackground(builtinPicture());
}
