// SPDX-License-Identifier: GPL-3.0-or-later
#include "startupprobe.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace startup {

namespace {

// Times the start-up through an event filter on the whole application, writes the figures to a
// file and ends the process. The filter notes the first paint of a window and the showing of a
// message box, and finishWhenIdle lets finish run once what is awaited has happened. Unless
// installProbe finds a file name in the environment, no filter is installed.
class Probe : public QObject {
public:
    explicit Probe(const char *file, bool box) : m_file(file), m_box(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->isWindow())
            return false;
        if (!m_painted && event->type() == QEvent::Paint && !qobject_cast<QMessageBox *>(w)) {
            m_painted = true;
            // after this paint has been handled and flushed to the screen
            QTimer::singleShot(0, [this] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                rusage use{};
                getrusage(RUSAGE_SELF, &use);
                // 12 s and 345 ns give 12000000345; a value other than 0 also marks the paint as
                // measured.
                m_pixelsNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
                m_cpuUs = qint64(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000000 + use.ru_utime.tv_usec + use.ru_stime.tv_usec;
                finishWhenIdle();
            });
        }
        if (m_box && !m_boxShown && event->type() == QEvent::Show && qobject_cast<QMessageBox *>(w)) {
            m_boxShown = true;
            finishWhenIdle();
        }
        // False lets the event go on to its receiver.
        return false;
    }

    // done: the window painted and, where one is expected, the box up
    void finishWhenIdle()
    {
        // Paint and box may come in either order: the earlier call returns here, the later one
        // passes.
        if (m_pixelsNs == 0 || (m_box && !m_boxShown))
            return;
        QTimer::singleShot(0, [this] { QTimer::singleShot(0, [this] { finish(); }); });
    }

private:
    void finish()
    {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        if (FILE *f = std::fopen(m_file, "w")) {
            std::fprintf(f, "pixels_ns %lld\ncpu_us %lld\nrss_kb %ld\n", static_cast<long long>(m_pixelsNs),
                         static_cast<long long>(m_cpuUs), use.ru_maxrss);
            std::fclose(f);
        }
        // Skips destructors and stdio flushing, so the file is closed beforehand.
        _exit(0);
    }

    // Points into the environment, not a copy.
    const char *m_file;
    bool m_box;
    bool m_painted = false;
    bool m_boxShown = false;
    qint64 m_pixelsNs = 0;
    qint64 m_cpuUs = 0;
};

} // namespace

void installProbe()
{
    const char *file = std::getenv("MYSLEBOR_STARTUP_PROBE");
    if (!file || !*file)
        return;
    qApp->installEventFilter(new Probe(file, !std::getenv("MYSLEBOR_STARTUP_PROBE_NOBOX")));
}

} // namespace startup
