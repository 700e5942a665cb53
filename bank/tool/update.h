// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace banktool {

// "update [DB_DIR|CONNINFO]": the banks of a folder (the program's own
// without one) or of the server brought up to the shipped banks of this
// release. The folder that holds the shipped banks: shippedFolder. Prints
// what was done; returns the exit status.
int update(const QStringList &args, const QString &shippedFolder, const QString &defaultFolder);

} // namespace banktool
