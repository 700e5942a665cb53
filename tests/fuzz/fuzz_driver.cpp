// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a libFuzzer target over the inputs it is given, without libFuzzer: the
// test build keeps every fuzz target built and passing its seeds this way.
//   fuzz_source @0 level1.json @1 level2.json ...
// "@N" puts the byte N before each file that follows it (the targets of the
// bank read their level from the first byte).
#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    QByteArray prefix;
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith('@')) {
            prefix = QByteArray(1, char(arg.mid(1).toInt()));
            continue;
        }
        QFile f(QString::fromLocal8Bit(arg));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 2;
        }
        const QByteArray input = prefix + f.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        ++inputs;
    }
    std::printf("%d inputs run\n", inputs);
    return inputs > 0 ? 0 : 2;
}
