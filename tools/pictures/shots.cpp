// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a screen of the program to a PNG, for looking at layouts:
//   build/tools/shots WIDTHxHEIGHT main|help7|help8|help9|about|welcome OUT.png
// (welcome: the box of a first start that brought a first-release bank up)
//   build/tools/shots WIDTHxHEIGHT servererror:CONNECTION OUT.png
// (the box Level 2 shows when it opens with server.conf naming CONNECTION)
//   build/tools/shots WIDTHxHEIGHT level1..level4[:STEP,STEP...] OUT.png
// Steps play a game on the level's screen: fixed (fixed order), count=N,
// start, choose=K (variant from 0), answer, skip, tickN (N timer ticks),
// plusG=C.R and minusG=C.R (a sign in grid G at column C, row R), fillminusG,
// type=TEXT (the typed answer), difficulty=TEXT, hint, why, review, wait
// («Ждать после ошибки» ticked).
//   build/tools/shots WIDTHxHEIGHT editor[:level=..,kind=..,question=..,variant=..,pick=K,plus1=C.R,fillminus1,
//                                         return,questions,open=ROW,invent,taskkind=ID,taskgrade=G,make,
//                                         hint=..,explanation=..] OUT.png
//   build/tools/shots WIDTHxHEIGHT results[:games=N,players=P,view=questions|players,level=L,row=R,server=CONNINFO,school=CODE] OUT.png
//   build/tools/shots WIDTHxHEIGHT training[:step=N,choose,plus=C.R,hint,answer,why,kind=all|ID,next,pick=K,type=TEXT] OUT.png
// («Тренировка» from step N, puzzles from fixed seeds; kind= chooses «Задачи», next the next puzzle or task,
// pick= a task's variant from 0, type= a task's typed answer)
// (the results screen over N sample games of P players in a file of its own,
// the questions drawn from the program's banks; a view, a level, a row chosen)
// It runs from the program folder's files (build/program).
#include "shell/aboutbox.h"
#include "app/application.h"
#include "screen/forms.h"
#include "screen/screen.h"
#include "screen/logicgrid.h"
#include "levels/quizscreen.h"
#include "levels/tform2.h"
#include "editor/tform6.h"
#include "tools/benchmarks/sample-results.h"
#include "record/abilities.h"
#include "levels/tform11.h"
#include "shell/tform10.h"
#include "bank/questions.h"
#include "bank/schema.h"
#include "bank/server.h"
#include "bank/store.h"
#include "bank/upgrade.h"
#include "shell/tform1.h"
#include "game/names.h"
#include "toolkit/player.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QStringList size = QString::fromLatin1(argv[1]).split(QLatin1Char('x'));
    const QSize screen(size.value(0).toInt(), size.value(1).toInt());
    const QString view = QString::fromUtf8(argv[2]);
    toolkit::Services &s = toolkit::Services::get();
    s.screenSize = [screen] { return screen; };
    s.programFolder = [] { return QStringLiteral(PROGRAM_DIR); };
    s.messageBox = [](QWidget *, const QString &) {};
    s.manualClock = true;
    // games played for a picture are kept in a file of their own, never beside the program's banks
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("results.sqlite"));
    s.resultsFile = [file] { return file; };
    auto option = [&view](const char *name) {
        return view.section(QLatin1String(name) + QLatin1Char('='), 1).section(QLatin1Char(','), 0, 0);
    };
    // server=CONNINFO: the results of that server (a district's, say) instead of sample games
    const QString resultsServer = view.startsWith(QLatin1String("results")) ? option("server") : QString();
    if (!resultsServer.isEmpty()) {
        const QString banks = scratch.filePath(QStringLiteral("db/"));
        QDir().mkpath(banks);
        for (int level = 1; level <= 4; ++level)
            QFile::copy(QStringLiteral(PROGRAM_DIR) + bank::bankPath(level), banks + bank::bankDef(level).file);
        QFile conf(banks + QLatin1String(bank::kServerConf));
        conf.open(QIODevice::WriteOnly);
        conf.write("connection = " + resultsServer.toUtf8() + "\n");
        conf.close();
        s.banksFolder = [banks] { return banks; };
    } else if (view.startsWith(QLatin1String("results"))) {
        const int games = option("games").toInt(), players = option("players").toInt();
        QHash<int, QStringList> fingerprints;
        for (int level = 1; level <= 4; ++level) {
            bank::BankTables b(QStringLiteral("shots-bank"), level);
            b.open(QStringLiteral(PROGRAM_DIR) + bank::bankPath(level));
            for (int n = 1, count = bank::questionCount(b); n <= count; ++n)
                fingerprints[level] << QString::fromLatin1(game::questionFingerprint(bank::readQuestion(b, n)));
            b.close();
        }
        const QList<record::GameRecord> sample = sampleGames(games > 0 ? games : 40, 7, players > 0 ? players : 6, fingerprints);
        record::ResultsFile results(file);
        results.record(sample);
        // the measure of each child learns from the games as the recorder would have taught it
        record::Abilities abilities(results);
        for (const record::GameRecord &g : sample)
            abilities.learn(g, 7 + int(g.player.size() % 6));
        s.now = [] { return sampleNow(); };
    }
    // a banks folder of its own whose server.conf names the connection; the error box's text kept
    QString errorText;
    const bool serverError = view.startsWith(QLatin1String("servererror:"));
    if (serverError) {
        const QString banks = scratch.filePath(QStringLiteral("db/"));
        QDir().mkpath(banks);
        for (int level = 1; level <= 4; ++level)
            QFile::copy(QStringLiteral(PROGRAM_DIR) + bank::bankPath(level), banks + bank::bankDef(level).file);
        QFile conf(banks + QLatin1String(bank::kServerConf));
        conf.open(QIODevice::WriteOnly);
        conf.write("connection = " + view.mid(12).toUtf8() + "\n");
        conf.close();
        s.banksFolder = [banks] { return banks; };
        s.errorBox = [&errorText](QWidget *, const QString &text) { errorText = text; };
    }
    createScreens();
    Form1->showScreen();
    // at the screen's device pixels (QT_SCALE_FACTOR=2: twice the logical size)
    const qreal ratio = app.devicePixelRatio();
    QImage shot((QSizeF(screen) * ratio).toSize(), QImage::Format_RGB32);
    shot.setDevicePixelRatio(ratio);
    QPainter p(&shot);
    Screen *target = view == QLatin1String("help7") ? Form7 : view == QLatin1String("help8") ? Form8
                   : view == QLatin1String("help9") ? Form9
                   : view.startsWith(QLatin1String("results")) ? Form10 : Form1;
    if (view.startsWith(QLatin1String("level"))) {
        const int levelNo = view.mid(5, 1).toInt();
        Screen *screens[] = {Form2, Form3, Form4, Form5};
        auto *level = static_cast<QuizScreen *>(screens[qBound(1, levelNo, 4) - 1]);
        // component names that differ between the levels
        const char *startName = levelNo == 1 ? "BitBtn3" : levelNo == 4 ? "BitBtn1" : "BitBtn9";
        const char *answerName = levelNo == 1 ? "BitBtn1" : levelNo == 4 ? "BitBtn2" : "BitBtn6";
        const char *skipName = levelNo == 1 ? "BitBtn2" : levelNo == 4 ? "BitBtn3" : "BitBtn5";
        const QString countName = levelNo == 4 ? QStringLiteral("Edit2") : QStringLiteral("Edit1");
        const QString orderName = levelNo == 4 ? QStringLiteral("CheckBox1") : QStringLiteral("CheckBox2");
        static_cast<Screen *>(Form1)->menuItem(QString::fromLatin1(levelNo == 1 ? "N11" : levelNo == 2 ? "N21" : levelNo == 3 ? "N31" : "N2"))->trigger();
        app.processEvents();
        target = level;
        auto button = [level](const char *name) { return level->findChild<QPushButton *>(QString::fromLatin1(name)); };
        auto grid = [level](int k) { return level->findChild<LogicGrid *>(QStringLiteral("StringGrid%1").arg(k)); };
        const QStringList steps = view.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &step : steps) {
            if (step == QLatin1String("fixed"))
                level->findChild<QCheckBox *>(orderName)->setChecked(false);
            else if (step.startsWith(QLatin1String("count=")))
                level->findChild<QLineEdit *>(countName)->setText(step.mid(6));
            else if (step == QLatin1String("start"))
                button(startName)->click();
            else if (step.startsWith(QLatin1String("choose=")))
                level->findChild<toolkit::RadioGroup *>(QStringLiteral("RadioGroup1"))->setItemIndex(step.mid(7).toInt());
            else if (step.startsWith(QLatin1String("type=")))
                level->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(step.mid(5));
            else if (step.startsWith(QLatin1String("difficulty=")))
                level->ComboBox1->setEditText(step.mid(11));
            else if (step == QLatin1String("answer"))
                button(answerName)->click();
            else if (step == QLatin1String("skip"))
                button(skipName)->click();
            else if (step == QLatin1String("hint"))
                button("HintButton")->click();
            else if (step == QLatin1String("wait")) // «Ждать после ошибки» ticked
                level->findChild<QCheckBox *>(QStringLiteral("WaitBox"))->setChecked(true);
            else if (step == QLatin1String("why"))
                button("WhyButton")->click();
            else if (step == QLatin1String("review"))
                button("ReviewButton")->click();
            else if (step.startsWith(QLatin1String("tick")))
                for (int i = step.mid(4).toInt(); i > 0; --i)
                    level->timerTick();
            else if (step.startsWith(QLatin1String("plus")) || step.startsWith(QLatin1String("minus"))) {
                // plus1=C.R: a sign in grid 1 at column C, row R
                const bool plus = step.startsWith(QLatin1String("plus"));
                const QString rest = step.mid(plus ? 4 : 5);
                LogicGrid *g = grid(rest.left(1).toInt());
                const QStringList cr = rest.mid(2).split(QLatin1Char('.'));
                g->selectCell(cr.value(0).toInt(), cr.value(1).toInt());
                plus ? g->plus() : g->minus();
            } else if (step.startsWith(QLatin1String("fillminus")))
                grid(step.mid(9).toInt())->fillEmpty(QStringLiteral("-"));
            app.processEvents();
        }
    } else if (view.startsWith(QLatin1String("editor"))) {
        auto *e = static_cast<TForm6 *>(Form6);
        static_cast<Screen *>(Form1)->menuItem(QStringLiteral("N7"))->trigger();
        app.processEvents();
        target = e;
        const QStringList steps = view.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &step : steps) {
            const QString value = step.section(QLatin1Char('='), 1);
            if (step.startsWith(QLatin1String("kind=")))
                e->ComboBox2->setEditText(value);
            else if (step.startsWith(QLatin1String("level=")))
                e->ComboBox1->setEditText(value);
            else if (step.startsWith(QLatin1String("question=")))
                e->Memo1->setPlainText(value);
            else if (step.startsWith(QLatin1String("variant="))) {
                e->Edit1->setText(value);
                e->BitBtn1->click();
            } else if (step.startsWith(QLatin1String("pick=")))
                e->RadioGroup1->setItemIndex(value.toInt());
            else if (step.startsWith(QLatin1String("plus1="))) {
                const QStringList cr = value.split(QLatin1Char('.'));
                e->StringGrid1->selectCell(cr.value(0).toInt(), cr.value(1).toInt());
                e->StringGrid1->plus();
            } else if (step == QLatin1String("invent"))
                e->InventButtonClick();
            else if (step.startsWith(QLatin1String("taskkind="))) // the task panel's kind, by its id
                e->TaskKindBox->setCurrentIndex(e->TaskKindBox->findData(value));
            else if (step.startsWith(QLatin1String("taskgrade="))) // and its difficulty, from 0
                e->TaskGradeBox->setCurrentIndex(value.toInt());
            else if (step == QLatin1String("make"))
                e->TaskMakeClick();
            else if (step.startsWith(QLatin1String("hint=")))
                e->HintEdit->setPlainText(value);
            else if (step.startsWith(QLatin1String("explanation=")))
                e->ExplanationEdit->setPlainText(value);
            else if (step == QLatin1String("fillminus1"))
                e->StringGrid1->fillEmpty(QStringLiteral("-"));
            else if (step == QLatin1String("return")) { // to the help pages and back
                e->N9Click();
                static_cast<Screen *>(Form8)->N7Click();
            } else if (step == QLatin1String("questions"))
                e->QuestionsButtonClick();
            else if (step.startsWith(QLatin1String("open="))) { // the stored question of that row, on the form
                e->QuestionsButtonClick();
                e->QuestionList->setCurrentRow(value.toInt());
                e->EditQuestionClick();
            }
            app.processEvents();
        }
    } else if (view.startsWith(QLatin1String("training"))) {
        // «Подбирать задачи» ticked for a picture is kept in settings of its own
        const QString settings = scratch.filePath(QStringLiteral("settings.ini"));
        if (view.contains(QLatin1String("choose")))
            s.settingsFile = [settings] { return settings; };
        // a returning player at step N: one game of that step in the record
        quint32 seed = 7;
        TForm11::setSeeds([seed]() mutable { return seed++; });
        const int step = view.section(QLatin1String("step="), 1).section(QLatin1Char(','), 0, 0).toInt();
        if (step > 0) {
            record::GameRecord g;
            g.id = QStringLiteral("shot");
            g.started = g.ended = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
            g.player = toolkit::currentPlayer();
            g.level = game::trainingLevel;
            g.difficulty = step;
            g.asked = 1;
            g.computer = QStringLiteral("shots");
            record::ResultsFile(file).record(g);
        }
        target = Form11;
        target->showScreen();
        auto *t = static_cast<TForm11 *>(Form11);
        for (const QString &step : view.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (step.startsWith(QLatin1String("plus="))) {
                const QStringList cr = step.mid(5).split(QLatin1Char('.'));
                t->Grid1->selectCell(cr.value(0).toInt(), cr.value(1).toInt());
                t->Grid1->plus();
            } else if (step == QLatin1String("hint"))
                t->HintClick();
            else if (step == QLatin1String("answer"))
                t->AnswerClick();
            else if (step == QLatin1String("why"))
                t->WhyClick();
            else if (step == QLatin1String("choose"))
                t->ChooseBox->click(); // «Подбирать задачи»
            else if (step.startsWith(QLatin1String("kind="))) { // «Задачи»: all, or a kind's id
                t->KindBox->setCurrentIndex(t->KindBox->findData(step.mid(5)));
                t->KindChange();
            } else if (step == QLatin1String("next"))
                t->NextClick();
            else if (step.startsWith(QLatin1String("pick="))) // a task's variant, from 0
                t->VariantsGroup->setItemIndex(step.mid(5).toInt());
            else if (step.startsWith(QLatin1String("type="))) // a task's typed answer
                t->AnswerEdit->setText(step.mid(5));
            app.processEvents();
        }
    } else if (view.startsWith(QLatin1String("results"))) {
        auto *r = static_cast<TForm10 *>(Form10);
        target->showScreen();
        if (const QString level = option("level"); !level.isEmpty())
            r->LevelFilter->setCurrentIndex(level.toInt());
        if (const QString school = option("school"); !school.isEmpty())
            r->SchoolFilter->setCurrentIndex(r->SchoolFilter->findData(school));
        if (const QString v = option("view"); !v.isEmpty())
            r->ViewTabs->setCurrentIndex(v == QLatin1String("questions") ? TForm10::Questions : TForm10::Players);
        if (const QString row = option("row"); !row.isEmpty())
            (r->ViewTabs->currentIndex() == TForm10::Questions ? r->QuestionsGrid : r->PlayersGrid)->selectRow(row.toInt());
        app.processEvents();
    } else if (target != Form1) {
        target->showScreen();
    } else {
        target->build(); // its menu, as when it is shown at start
    }
    target->resize(screen);
    app.processEvents();
    target->render(&p);
    if (view == QLatin1String("welcome")) {
        // the banks of the first release brought up as the program's first start does
        for (int level = 1; level <= 4; ++level) {
            QProcess gzip;
            gzip.setStandardOutputFile(scratch.filePath(bank::bankDef(level).file));
            gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), QStringLiteral(FIXTURES_DIR "shipped/1.0-1/") + bank::bankDef(level).file + QStringLiteral(".gz")});
            gzip.waitForFinished();
        }
        TForm1::upgradeNote = bank::upgradeFolder(scratch.path(), QStringLiteral(SHIPPED_DB_DIR), QStringLiteral(MYSLEBOR_VERSION)).welcomeLine();
        s.banksFolder = [] { return QStringLiteral("/home/anna/.local/share/myslebor/db/"); };
        // the box as the program shows it (toolkit's platformMessageBox), shown without waiting
        QMessageBox box(QMessageBox::Information, QStringLiteral("Мыслебор"), TForm1::welcomeLines().join(QLatin1Char('\n')),
                        QMessageBox::Ok, Form1);
        box.setTextFormat(Qt::PlainText);
        box.show();
        app.processEvents();
        box.adjustSize();
        app.processEvents();
        const QPoint at((screen.width() - box.width()) / 2, (screen.height() - box.height()) / 2);
        box.render(&p, at);
    }
    if (serverError) {
        static_cast<Screen *>(Form1)->menuItem(QStringLiteral("N21"))->trigger();
        app.processEvents();
        // the box as toolkit's platformErrorBox shows it, shown without waiting
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Мыслебор"), errorText, QMessageBox::Ok, Form1);
        box.setTextFormat(Qt::PlainText);
        box.show();
        app.processEvents();
        box.adjustSize();
        app.processEvents();
        const QPoint at((screen.width() - box.width()) / 2, (screen.height() - box.height()) / 2);
        box.render(&p, at);
    }
    if (view == QLatin1String("about")) {
        static_cast<Screen *>(Form1)->N6Click();
        app.processEvents();
        AboutBox->render(&p, AboutBox->pos());
    }
    p.end();
    return shot.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
