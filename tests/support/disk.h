// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The disk seen by a test: folder copies and a disk that fills up. QtCore
// only, for the unit tests as well as the screens' tests.

// Copies a folder tree (files only).
void copyTree(const QString &from, const QString &to);

// A disk that is full after `bytes` more bytes of any one file, for this
// process while the object lives: writes past it fail as on a full disk.
class FullDisk {
public:
    explicit FullDisk(qint64 bytes);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // the same limit for a child process, from its start (QProcess::setChildProcessModifier)
    static void limitChild(qint64 bytes);

private:
    unsigned long long m_before[2];
};
