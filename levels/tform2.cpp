#include "tform2.h"
#include "shell/picture.h"

TForm2::TForm2(QWidget *parent) : Screen(QStringLiteral("Form2"), QStringLiteral("N11"), parent)
{
    setBackground(builtinPicture());
}
