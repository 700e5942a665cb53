// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the RTF reader: bash tools/robustness/fuzz-rtf.sh [SECONDS]
#include "toolkit/rtfreader.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

// Each input is parsed whole into a fresh document whose content is never checked, so only a crash
// or an escaping exception counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static because QGuiApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        // Must precede the constructor, which picks the platform plugin; offscreen needs no
        // display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    QTextDocument doc;
    toolkit::readRtf(QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)), &doc);
    return 0;
}
