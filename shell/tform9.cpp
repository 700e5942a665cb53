// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform9.h"

// Differs from plain HelpPage only in three strings, helpdb.rtf among them.
TForm9::TForm9(QWidget *parent)
    : HelpPage(QStringLiteral("Form9"), QStringLiteral("helpdb.rtf"), QStringLiteral("N15"), parent)
{
}
