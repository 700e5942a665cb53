// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The store the level and editor tests run against. With
// MYSLEBOR_TEST_STORE=server each test's banks live in a fresh database of
// the throwaway cluster: the bank files a test writes are copied there, row
// for row, before a screen opens them, and server.conf points the screens at
// it. Without it, the files themselves, as a user without a server has them.
bool serverStore();
// the current test's database connection (server store only)
QString storeConnection();

// Copies a bank file's rows, table by table in their order, into its level
// on the server, replacing what was there, in one transaction.
void mirrorBankFile(const QString &path, int level, const QString &connection);

// Marks a test of what only a bank file can suffer (a damaged page, a deleted
// file, a trigger inside it, a folder of files): skipped, saying so, on the
// server store.
#define FILE_STORE_ONLY()                                                                   \
    do {                                                                                     \
        if (serverStore())                                                                   \
            QSKIP("a bank file's own trouble: checked on the file store (the server's own faults: tst_server)"); \
    } while (0)
