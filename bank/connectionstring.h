// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace bank {

// The ODBC connection string a Windows build gives a screen's connection to
// one of the bank files through the Access driver. programFolder ends with a
// backslash; screen is 2..6 (TForm2..TForm6), database 1..4. The Linux build
// opens the SQLite files directly and does not use it.
QString odbcConnectionString(const QString &programFolder, int screen, int database);

} // namespace bank
