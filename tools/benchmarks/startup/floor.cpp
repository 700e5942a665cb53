// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up benchmark: only what any such program must do.
// A QApplication, a full-screen QMainWindow with a menu bar of three menus,
// one 1024 x 768 JPEG decoded and shown, one SQLite file opened through Qt
// SQL with one small query.
//   startup-floor PICTURE.jpg BANK.sqlite
#include "app/startupprobe.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    startup::installProbe();
    if (argc < 3)
        return 2;
    QMainWindow window;
    for (const char *title : {"Игра", "Данные", "Помощь"})
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("…"));
    auto *picture = new QLabel(&window);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap::fromImage(QImageReader(QString::fromLocal8Bit(argv[1])).read()));
    window.setCentralWidget(picture);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[2]));
        if (!db.open())
            return 1;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM table1")) || !q.next())
            return 1;
    }
    window.showFullScreen();
    return app.exec();
}
