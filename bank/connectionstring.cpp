// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectionstring.h"

#include <stdexcept>

namespace bank {

QString odbcConnectionString(const QString &programFolder, int screen, int database)
{
    if (database < 1 || database > 4 || screen < 2 || screen > 6)
        throw std::out_of_range("screen or database");
    const QString file = QStringLiteral("\\db\\db%1.mdb;").arg(database);
    // The file DSN piece: Level 1 names its .dsn file; Level 2 and the
    // editor's second connection name db1.mdb although they open db2.mdb.
    QString dsn;
    if (screen == 2)
        dsn = QStringLiteral("\\db\\db1.mdb.dsn;");
    else if (database == 2)
        dsn = QStringLiteral("\\db\\db1.mdb;");
    else
        dsn = file;
    return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DBQ=")
        + programFolder + file + QStringLiteral("DefaultDir=") + programFolder
        + QStringLiteral(";Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS Access;FILEDSN=")
        + programFolder + dsn
        + QStringLiteral("MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;SafeTransactions=0;Threads=3;UID=admin;UserCommitSync=Yes;\"");
}

} // namespace bank
