// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace toolkit {

// Writes files whole or not at all. Each is written beside itself and
// checked to its last byte (a full disk cuts a write short without an error)
// before any of them is put in place; if one cannot be put in place, those
// already put back are restored. Raises an Error naming the file and why.
void saveFiles(const QList<std::pair<QString, QByteArray>> &files);

inline void saveFile(const QString &path, const QByteArray &data) { saveFiles({{path, data}}); }

} // namespace toolkit
