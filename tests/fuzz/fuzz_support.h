// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every libFuzzer target of the bank needs once: an application object
// and a scratch folder that lives as long as the run.
#include <QCoreApplication>
#include <QTemporaryDir>

inline QString fuzzScratch(const char *name)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    static QTemporaryDir dir;
    (void)app;
    return dir.path() + QLatin1Char('/');
}
