// SPDX-License-Identifier: GPL-3.0-or-later
// Kills the question editor in the middle of its work and checks that the
// banks survive whole.
//
//   build/tools/crash-editor run [KILLS]   (200 by default)
//
// Each round starts a child ("drive") that opens the editor on banks of its
// own and stores questions of every level and kind in a loop, printing a line
// after each one the editor reported stored. The parent kills the child with
// SIGKILL at a random moment, then checks every bank with the integrity check
// and looks for every question the child reported. Exit code 0 when every
// round passed.
#include "bank/integrity.h"
#include "bank/schema.h"
#include "bank/store.h"
#include "editor/tform6.h"
#include "app/application.h"
#include "screen/forms.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <signal.h>

namespace {

const char *const kLevels[] = {"Уровень 1", "Уровень 2", "Уровень 3", "Прозорлин"};
const char *const kKinds[] = {"Выбор варианта ответа", "Заполнение таблицы", "Запись собственного ответа"};

// The child: stores questions until it is killed.
int drive(const QString &folder, const QString &round)
{
    toolkit::Services &s = toolkit::Services::get();
    s.screenSize = [] { return QSize(1024, 768); };
    s.programFolder = [folder] { return folder; };
    s.messageBox = [](QWidget *, const QString &) {};
    s.errorBox = [](QWidget *, const QString &text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); };
    s.manualClock = true;
    createScreens();
    Form1->showScreen();
    static_cast<Screen *>(Form1)->N7Click();
    auto *e = static_cast<TForm6 *>(Form6);
    for (int i = 0;; ++i) {
        const int mode = i % 6; // Level 1, 2, 3, then Прозорлин's three kinds
        const int level = mode < 3 ? mode + 1 : 4;
        if (level == 4)
            e->ComboBox2->setEditText(QString::fromUtf8(kKinds[mode - 3]));
        e->ComboBox1->setEditText(QString::fromUtf8(kLevels[level - 1]));
        const QString tag = QStringLiteral("Вопрос %1.%2").arg(round).arg(i);
        e->Memo1->setPlainText(tag);
        e->Edit2->setText(QStringLiteral("60"));
        e->Edit3->setText(QStringLiteral("5"));
        if (mode == 0 || mode == 3) {
            e->RadioGroup1->clear();
            for (int v = 1; v <= 3; ++v) {
                e->Edit1->setText(QStringLiteral("вариант %1").arg(v));
                e->BitBtn1->click();
            }
            e->RadioGroup1->setItemIndex(1);
        }
        if (mode == 1 || mode == 2 || mode == 4) {
            for (LogicGrid *g : {e->StringGrid1, e->StringGrid2}) {
                g->clearAll();
                for (int c = 1; c <= g->size(); ++c) {
                    g->selectCell(c, c);
                    g->plus();
                }
                g->fillEmpty(QStringLiteral("-"));
            }
        }
        e->Edit5->setText(QStringLiteral("Ответ"));
        e->BitBtn2->click();
        const QString said = e->Memo2->toPlainText();
        if (said.contains(QStringLiteral("успешно добавлен"))) {
            std::printf("%d\t%s\n", level, tag.toUtf8().constData());
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "not stored: %s\n", qPrintable(said));
            return 3;
        }
    }
}

// the question texts of a bank
QSet<QString> questionTexts(const QString &path, int level)
{
    QSet<QString> texts;
    bank::BankTables b(QStringLiteral("check"), level);
    b.open(path);
    bank::Table &t = b(QStringLiteral("table1"));
    for (t.first(); !t.eof(); t.next())
        texts << t.fieldText(QStringLiteral("vopr"));
    b.close();
    return texts;
}

int run(const QString &self, int kills)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("db"));
    for (int level = 1; level <= 4; ++level)
        bank::createBank(folder + bank::bankPath(level), level);
    QFile::copy(QStringLiteral(PROGRAM_DIR "fon.jpg"), folder + QStringLiteral("fon.jpg"));
    QDir().mkpath(folder + QStringLiteral("help"));
    for (const QString &f : QDir(QStringLiteral(PROGRAM_DIR "help")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(PROGRAM_DIR "help/") + f, folder + QStringLiteral("help/") + f);

    QRandomGenerator rng(20261215);
    int failures = 0;
    qint64 reported = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; round <= kills; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(self, {QStringLiteral("drive"), folder, QString::number(round)});
        if (!child.waitForStarted()) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(self));
            return 2;
        }
        QThread::msleep(300 + rng.bounded(900)); // start-up, then some saves
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        reported += lines.size();

        QStringList problems;
        for (int level = 1; level <= 4; ++level)
            for (const QString &d : bank::checkBankFile(folder + bank::bankPath(level), level))
                problems << QStringLiteral("db%1: %2").arg(level).arg(d);
        QList<QSet<QString>> texts;
        for (int level = 1; level <= 4; ++level)
            texts << questionTexts(folder + bank::bankPath(level), level);
        for (const QString &line : lines) {
            const int level = line.section(QLatin1Char('\t'), 0, 0).toInt();
            const QString tag = line.section(QLatin1Char('\t'), 1);
            if (level < 1 || level > 4 || !texts[level - 1].contains(tag))
                problems << QStringLiteral("reported stored but missing: level %1, %2").arg(level).arg(tag);
        }
        if (!problems.isEmpty()) {
            ++failures;
            std::printf("round %d: %s\n", round, qPrintable(problems.join(QStringLiteral("; "))));
        }
    }
    qint64 stored = 0;
    for (int level = 1; level <= 4; ++level)
        stored += questionTexts(folder + bank::bankPath(level), level).size();
    std::printf("%d kills, %lld questions reported stored, %lld questions in the banks, %d rounds failed, %.1f s\n", kills,
                reported, stored, failures, clock.elapsed() / 1000.0);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // no display needed: the editor runs on the offscreen platform
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString role = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (role == QLatin1String("drive") && argc > 3)
        return drive(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (role == QLatin1String("run"))
        return run(QCoreApplication::applicationFilePath(), argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200);
    std::fprintf(stderr, "usage: crash-editor run [KILLS]\n");
    return 2;
}
