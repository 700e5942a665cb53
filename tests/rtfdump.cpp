/*
 * Prints what the RTF reader made of a file: a line per paragraph with its alignment, margin and
 * indent, then each run of text after its character format in braces.
 */
#include "toolkit/rtfreader.h"
#include <QGuiApplication>
#include <QFile>
#include <QTextDocument>
#include <QTextBlock>
#include <cstdio>
int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QFile f(QString::fromLocal8Bit(argv[1])); f.open(QIODevice::ReadOnly);
    QTextDocument doc; toolkit::readRtf(f.readAll(), &doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Alignment is Qt's flag as a number, so 4 means centred.
        std::printf("[al=%d li=%.0f fi=%.0f] ", int(b.blockFormat().alignment()), b.blockFormat().leftMargin(), b.blockFormat().textIndent());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            auto fr = it.fragment(); auto cf = fr.charFormat();
            // A bold red 12-point run prints as {B#ff000012}text; colour and size appear only
            // where the format sets them.
            std::printf("{%s%s%s%s%s%s}%s", cf.fontWeight()>=QFont::Bold?"B":"", cf.fontItalic()?"I":"", cf.fontUnderline()?"U":"",
                cf.hasProperty(QTextFormat::ForegroundBrush)?qPrintable(cf.foreground().color().name()):"",
                cf.hasProperty(QTextFormat::FontPointSize)?qPrintable(QString::number(cf.fontPointSize())):"", "",
                fr.text().toUtf8().constData());
        }
        std::printf("\n");
    }
}
