#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bank's human-readable sources: one JSON file per level
// (level1.json .. level4.json), questions in order, numbers implied by it.
namespace bank {

// the source file name of a level: "level1.json"
QString sourceName(int level);

// Reads a level's source and writes a new bank file from it. Raises an error
// naming the file and the position of what is wrong; writes nothing then.
void buildFromSource(const QByteArray &json, const QString &sourceName, int level, const QString &dbPath);

// Writes a bank back as its source, in the form buildFromSource reads, so
// that build then export gives the same bytes. A damaged bank raises an error.
QByteArray exportToSource(const QString &dbPath, int level);

} // namespace bank
