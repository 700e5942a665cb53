#include "tform5.h"
#include "shell/picture.h"

TForm5::TForm5(QWidget *parent) : Screen(QStringLiteral("Form5"), QStringLiteral("N2"), parent)
{
    setBackground(builtinPicture());
}
