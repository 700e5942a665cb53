// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testsupport.h"
#include "toolkit/error.h"
#include "toolkit/richview.h"
#include "toolkit/rtfreader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using toolkit::readRtf;

namespace {

// Feeds RTF bytes, from fixture files or written inline, through readRtf into a QTextDocument and
// checks the text, character formats and paragraph formats that come out, then checks how RichView
// loads such files. Most tests are table-driven: a slot ending in _data fills rows, and Qt Test
// calls the slot of the same name once per row, which fetches the columns by their exact names.
// The helpers read fixture files and look up the format at a given word. Tests build their own
// documents or views, so they share no state and do not depend on order. A fixture that cannot be
// opened comes back as an empty array, which callers have to turn into a failure themselves.
QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(FIXTURES_DIR "rtf/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// the character format in the middle of the first occurrence of text
bool formatOf(QTextDocument &doc, const QString &text, QTextCharFormat *cf, QTextBlockFormat *bf)
{
    // find() returns a cursor that selects the first match, or a null cursor when there is none. A
    // fragment therefore has to be chosen so that its first occurrence is the one meant.
    QTextCursor c = doc.find(text);
    if (c.isNull())
        return false;
    QTextCursor mid(&doc);
    // charFormat() reports the character before the cursor, so the position goes one past the
    // start. For a match starting at 5, position 6 reads the character at 5; position 5 could
    // report the text in front of the match.
    mid.setPosition(c.selectionStart() + 1);
    *cf = mid.charFormat();
    *bf = mid.blockFormat();
    return true;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, and treats the _data slots
// as row sources rather than as tests.
class TstRtf : public QObject {
    Q_OBJECT
private slots:
    void switchedOffFormatting_data();
    void switchedOffFormatting();
    void fixtureText_data();
    void fixtureText();
    void fixtureFormats_data();
    void fixtureFormats();
    void unicodeFallbackSkipping_data();
    void unicodeFallbackSkipping();
    void skippedDestinations();
    void badInputNeverFails_data();
    void badInputNeverFails();
    void randomJunkNeverFails();
    void viewLoadsAndShowsStart();
    void viewMissingFileKeepsText();
};

void TstRtf::fixtureText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("paragraphs");
    // The same list is expected from two different writers' files, so differences in how they
    // encode a document must not reach the text. List labels count as text: the bullet and its tab
    // are part of the paragraph.
    const QStringList doc1 = {
        QStringLiteral("Как решать логические задачи"),
        QStringLiteral("Логическая задача — это история, в которой спрятан ответ. Прочитай её внимательно!"),
        QStringLiteral("Красный, синий и крупный текст."),
        QStringLiteral("Ёлка, ёжик и щётка: буквы «ё», «щ», «ъ»."),
        QStringLiteral("•\tПервый шаг: запиши всё, что известно."),
        QStringLiteral("•\tВторой шаг: ставь «-» там, где пара невозможна."),
        QStringLiteral("Если в строке осталась одна пустая клетка, а все остальные заняты знаком «-», то в ней стоит «+». Это правило называется методом исключения."),
    };
    const QStringList doc2 = {
        QStringLiteral("Уровень 2. На экране таблица. Отметь «+» пары, которые подходят друг другу, и «-» остальные."),
        QStringLiteral("Очки: за правильный ответ — прибавляются, за неправильный — отнимаются."),
        QStringLiteral("Отступ слева. Tab: конец."), // the writers turned the tab into a blank
    };
    QTest::newRow("libreoffice doc1") << "libreoffice-doc1.rtf" << doc1;
    QTest::newRow("abiword doc1") << "abiword-doc1.rtf" << doc1;
    QTest::newRow("libreoffice doc2") << "libreoffice-doc2.rtf" << doc2;
    QTest::newRow("abiword doc2") << "abiword-doc2.rtf" << doc2;
    // The hand-written code page 1251 document writes "\\i0", "\\cf0" and
    // "\\tab": in RTF a doubled backslash is a literal backslash.
    QTest::newRow("cp1251") << "cp1251-doc.rtf"
                            << QStringList{QStringLiteral("Методы решения логических задач"),
                                           QStringLiteral("Задача: Аня, Вера и Галя живут в разных домах."),
                                           QStringLiteral("Ёжик и щука — «ё» и «щ».\\i0"),
                                           QStringLiteral("Красная строка.\\cf0"),
                                           QStringLiteral("Шаг 1.\\tab Запиши условие.")};
}

void TstRtf::fixtureText()
{
    QFETCH(QString, file);
    QFETCH(QStringList, paragraphs);
    const QByteArray data = fixture(file);
    // Without this check a missing fixture would only show up as a puzzling mismatch of lists;
    // here the message names the file.
    QVERIFY2(!data.isEmpty(), qPrintable(file));
    QTextDocument doc;
    readRtf(data, &doc);
    QStringList blocks;
    // Empty paragraphs are left out, so spacing lines in a fixture do not matter, while the order
    // and number of paragraphs with text still do.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty())
            blocks.append(b.text());
    QCOMPARE(blocks, paragraphs);
}

// Expected values are strings whatever the property, so one table can hold flags, colours, sizes
// and alignments. The property names must match the ones fixtureFormats compares against.
void TstRtf::fixtureFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    for (const char *f : {"libreoffice-doc1.rtf", "abiword-doc1.rtf"}) {
        const QString file = QString::fromLatin1(f);
        const QString w = file.section(QLatin1Char('-'), 0, 0);
        QTest::addRow("%s title bold", f) << file << "решать" << "bold" << "1";
        QTest::addRow("%s title centred", f) << file << "решать" << "align" << "center";
        QTest::addRow("%s история bold", f) << file << "история" << "bold" << "1";
        QTest::addRow("%s спрятан plain", f) << file << "спрятан" << "bold" << "0";
        QTest::addRow("%s ответ italic", f) << file << "ответ" << "italic" << "1";
        QTest::addRow("%s внимательно underlined", f) << file << "внимательно" << "underline" << "1";
        QTest::addRow("%s Прочитай not underlined", f) << file << "Прочитай" << "underline" << "0";
        QTest::addRow("%s Красный colour", f) << file << "Красный" << "colour" << "#c00000";
        QTest::addRow("%s синий colour", f) << file << "синий" << "colour" << "#0070c0";
        QTest::addRow("%s крупный 18pt", f) << file << "крупный" << "size" << "18";
        QTest::addRow("%s right aligned", f) << file << "текст." << "align" << "right";
        QTest::addRow("%s justified", f) << file << "методом" << "align" << "justify";
        // For indent, an expected "1" is not a measure: it only asks for a left margin above 20.
        // Other values are compared as numbers.
        QTest::addRow("%s list indented", f) << file << "Первый шаг" << "indent" << "1";
        (void)w;
    }
    for (const char *f : {"libreoffice-doc2.rtf", "abiword-doc2.rtf"}) {
        QTest::addRow("%s bold start", f) << QString::fromLatin1(f) << "Уровень 2." << "bold" << "1";
        // 2 cm at 96 dots per inch is about 75.6, and the comparison allows 2 either way, so
        // margins that round to 73 through 77 pass.
        QTest::addRow("%s left indent 2cm", f) << QString::fromLatin1(f) << "Отступ" << "indent" << "75";
    }
    QTest::newRow("cp1251 title bold") << "cp1251-doc.rtf" << "Методы" << "bold" << "1";
    QTest::newRow("cp1251 title 16pt") << "cp1251-doc.rtf" << "Методы" << "size" << "16";
    QTest::newRow("cp1251 title centred") << "cp1251-doc.rtf" << "Методы" << "align" << "center";
    QTest::newRow("cp1251 \\b0") << "cp1251-doc.rtf" << "Задача" << "bold" << "0";
    QTest::newRow("cp1251 italic") << "cp1251-doc.rtf" << "Ёжик" << "italic" << "1";
    QTest::newRow("cp1251 colour") << "cp1251-doc.rtf" << "Красная" << "colour" << "#c00000";
    QTest::newRow("cp1251 hanging indent") << "cp1251-doc.rtf" << "Шаг" << "indent" << "48";
}

void TstRtf::fixtureFormats()
{
    QFETCH(QString, file);
    QFETCH(QString, fragment);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    QTextDocument doc;
    // An unreadable fixture gives an empty document here, and the row then fails at the search for
    // the fragment.
    readRtf(fixture(file), &doc);
    QTextCharFormat cf;
    QTextBlockFormat bf;
    // QVERIFY2 leaves the function on failure, so the formats below are read only after formatOf
    // has filled them.
    QVERIFY2(formatOf(doc, fragment, &cf, &bf), qPrintable(fragment));
    // The chosen property is turned into the same string form the table uses. An attribute that
    // was never set reads as "0" here, just like one switched off; switchedOffFormatting is the
    // test that tells the two apart.
    QString actual;
    if (property == QLatin1String("bold"))
        actual = cf.fontWeight() >= QFont::Bold ? "1" : "0";
    else if (property == QLatin1String("italic"))
        actual = cf.fontItalic() ? "1" : "0";
    else if (property == QLatin1String("underline"))
        actual = cf.fontUnderline() ? "1" : "0";
    else if (property == QLatin1String("colour"))
        actual = cf.foreground().color().name();
    else if (property == QLatin1String("size"))
        actual = QString::number(cf.fontPointSize());
    else if (property == QLatin1String("align"))
        actual = bf.alignment() & Qt::AlignHCenter ? "center"
               : bf.alignment() & Qt::AlignRight  ? "right"
               : bf.alignment() & Qt::AlignJustify ? "justify" : "left";
    else if (property == QLatin1String("indent"))
        actual = expected == QLatin1String("1") ? (bf.leftMargin() > 20 ? "1" : "0")
                                                : QString::number(qRound(bf.leftMargin()));
    // Measured indents are compared with a tolerance because lengths converted to pixels and
    // rounded may differ slightly. The return keeps them from the exact comparison below.
    if (property == QLatin1String("indent") && expected != QLatin1String("1")) {
        QVERIFY2(qAbs(actual.toInt() - expected.toInt()) <= 2, qPrintable(actual));
        return;
    }
    QCOMPARE(actual, expected);
}

void TstRtf::unicodeFallbackSkipping_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // \'3f is four bytes of source but one fallback character, so it is skipped whole.
    QTest::newRow("uc1 with \\'3f") << QByteArray("{\\rtf1\\uc1 \\u1047\\'3f\\u1086\\'3f}") << QStringLiteral("Зо");
    QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0\\u1047 \\u1086 x}") << QStringLiteral("Зоx");
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2\\u1047??A}") << QStringLiteral("ЗA");
    // The numbers are signed 16-bit: -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00. Together
    // they are a surrogate pair for one character, U+1F600.
    QTest::newRow("negative above 32767") << QByteArray("{\\rtf1\\uc0\\u-10179 \\u-8704 }") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("uc scoped to group") << QByteArray("{\\rtf1{\\uc0\\u1047 }\\u1086?}") << QStringLiteral("Зо");
    // The opening brace stops the skipping although three characters were announced, so both A and
    // B survive.
    QTest::newRow("fallback ends at brace") << QByteArray("{\\rtf1\\uc3\\u1047{A}B}") << QStringLiteral("ЗAB");
    QTest::newRow("cp1251 bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}") << QStringLiteral("Привет");
    // No \ansicpg is given, so the Cyrillic decoding of the two bytes has to come from the charset
    // of the selected font.
    QTest::newRow("fcharset204 font") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'c4\\'e0}") << QStringLiteral("Да");
    QTest::newRow("cp1252 default") << QByteArray("{\\rtf1\\ansi \\'e9\\'80}") << QString::fromUtf8("é€");
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d}") << QStringLiteral("a{b}c\\d");
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << QStringLiteral("a\nb\tc"); // a line break reads back as a new line
}

void TstRtf::unicodeFallbackSkipping()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    readRtf(rtf, &doc);
    QCOMPARE(doc.toPlainText(), text);
}

void TstRtf::skippedDestinations()
{
    // Groups that hold data about the document, or that are marked \* and unknown, must leave no
    // text behind, nested groups included. The picture's hex digits must not show up as text
    // either.
    const QByteArray rtf = "{\\rtf1{\\info{\\title Secret}{\\author X}}{\\stylesheet{\\s0 Normal;}}"
                           "{\\header Head}{\\footer Foot}{\\*\\unknown hidden}{\\pict\\pngblip 89504e47}"
                           "{\\*\\generator Writer;}Visible\\par}";
    QTextDocument doc;
    readRtf(rtf, &doc);
    // Trimmed because the closing \par may leave an empty last paragraph, which reads back as a
    // new line.
    QCOMPARE(doc.toPlainText().trimmed(), QStringLiteral("Visible"));
}

// Damaged input must neither crash nor hang the reader, and text before the damage must survive.
// The second column is only a lower bound, so a row does not settle what else may be shown.
void TstRtf::badInputNeverFails_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("mustContain");
    QTest::newRow("unbalanced open") << QByteArray("{\\rtf1 {{{\\b \\u1058?ext") << QStringLiteral("Тext");
    QTest::newRow("unbalanced close") << QByteArray("{\\rtf1 A}}}} B") << QStringLiteral("A");
    QTest::newRow("truncated in control word") << QByteArray("{\\rtf1 Start\\par \\u10") << QStringLiteral("Start");
    QTest::newRow("truncated in hex") << QByteArray("{\\rtf1 X\\'c") << QStringLiteral("X");
    // These numbers do not fit in 32 bits, so the reader has to get through them and still show
    // the Z.
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs999999999999999999\\li-99999999999999 \\cf88888888888 Z\\u99999999999999?}") << QStringLiteral("Z");
    // \bin announces 2147483647 raw bytes where five are left. Skipping has to stop at the end of
    // the data, and adding that length to a position would overflow a 32-bit int.
    QTest::newRow("huge \\bin") << QByteArray("{\\rtf1 A\\bin2147483647 junk}") << QStringLiteral("A");
    // A reader that calls itself once per group could run out of stack at 100000 levels; the text
    // in the innermost group must still arrive.
    QTest::newRow("deep nesting") << (QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "Deep\\u1043?" + QByteArray(100000, '}')) << QStringLiteral("DeepГ");
    // Input without an RTF header is expected to appear as plain text, here with its UTF-8 bytes
    // decoded.
    QTest::newRow("not rtf") << QByteArray("Просто текст") << QStringLiteral("Просто текст");
    // The length 13 is given explicitly because the literal starts with a zero byte, at which a
    // plain conversion would stop. Keep it in step when changing the bytes.
    QTest::newRow("binary junk after header") << (QByteArray("{\\rtf1 ok ") + QByteArray("\x00\x01\xff\xfe\\\\'zz\\u-\\", 13)) << QStringLiteral("ok");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TstRtf::badInputNeverFails()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, mustContain);
    QTextDocument doc;
    readRtf(rtf, &doc);
    QVERIFY2(doc.toPlainText().contains(mustContain), qPrintable(doc.toPlainText().left(200)));
}

void TstRtf::randomJunkNeverFails()
{
    // fixed seed: the same junk every run
    QRandomGenerator rng(20261215);
    const QByteArray alphabet = "{}\\'*0123456789abcdefuclparbi -\xcf\xf0";
    for (int round = 0; round < 300; ++round) {
        QByteArray data = "{\\rtf1 ";
        const int n = rng.bounded(2000);
        for (int i = 0; i < n; ++i)
            data.append(alphabet[rng.bounded(alphabet.size())]);
        QTextDocument doc;
        readRtf(data, &doc);
        // every character shown comes from at least one byte read
        QVERIFY(doc.characterCount() <= data.size() + 1);
    }
}

void TstRtf::viewLoadsAndShowsStart()
{
    FakeServices fake;
    toolkit::RichView view;
    // Small on purpose: the text has to overflow the view, or there would be nothing to scroll.
    view.resize(300, 100);
    view.show();
    view.loadFromFile(fake.folder() + QStringLiteral("help/methods.rtf"));
    QVERIFY(view.toPlainText().contains(QStringLiteral("Метод исключения")));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    // Makes sure the view really moved away from the top; otherwise the final check for 0 would
    // prove nothing.
    QVERIFY(view.verticalScrollBar()->value() > 0);
    // Loading the same file again must bring the view back to its start, not keep the old scroll
    // position.
    view.loadFromFile(fake.folder() + QStringLiteral("help/methods.rtf"));
    QCOMPARE(view.verticalScrollBar()->value(), 0);
}

void TstRtf::viewMissingFileKeepsText()
{
    FakeServices fake;
    toolkit::RichView view;
    view.loadFromFile(fake.folder() + QStringLiteral("help/rules.rtf"));
    const QString before = view.toPlainText();
    const QString missing = fake.folder() + QStringLiteral("help/нет такого.rtf");
    try {
        view.loadFromFile(missing);
        // Reached only if loadFromFile returned normally, which would mean the missing file went
        // unreported.
        QFAIL("no error");
    } catch (const toolkit::Error &e) {
        // The whole message is compared, including the full path, so rewording the error means
        // changing this line too.
        QCOMPARE(e.text(), QStringLiteral("Не удаётся открыть файл ") + missing);
    }
    // A failed load must leave the earlier text in place, so the file has to be opened before the
    // view is cleared.
    QCOMPARE(view.toPlainText(), before);
}

namespace {

// Whether a word shows bold (italic) in a view whose own font is bold and
// italic, as the form's font is: an attribute the document never set takes
// the view's.
bool looks(const QTextDocument &doc, const QString &word, QTextFormat::Property property)
{
    // The cursor from find() stands at the end of its selection, so charFormat() gives the format
    // of the word's last character.
    const QTextCursor c = doc.find(word);
    // False here would look like "not bold", so switchedOffFormatting checks that the word exists
    // before it calls this.
    if (c.isNull())
        return false;
    const QTextCharFormat f = c.charFormat();
    if (!f.hasProperty(property))
        return true; // the view's own font: bold and italic
    return property == QTextFormat::FontWeight ? f.fontWeight() >= QFont::Bold : f.fontItalic();
}

} // namespace

// The rows separate three states: switched on, explicitly switched off, and never set. The last
// one shows as bold and italic because the view's font is both.
void TstRtf::switchedOffFormatting_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // Within this function the lambda hides the file-level helper of the same name. Contents
    // rather than file names go into the table, so fixtures and inline RTF can share one column.
    auto fixture = [](const char *name) {
        QFile f(QStringLiteral(FIXTURES_DIR "rtf/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray lo = fixture("libreoffice-doc1.rtf"), abi = fixture("abiword-doc1.rtf"), cp = fixture("cp1251-doc.rtf");
    QVERIFY(!lo.isEmpty() && !abi.isEmpty() && !cp.isEmpty());
    QTest::newRow("LibreOffice: bold word") << lo << "история" << true << false;
    QTest::newRow("LibreOffice: plain text beside it") << lo << "Логическая" << false << false;
    QTest::newRow("LibreOffice: italic word") << lo << "ответ" << false << true;
    QTest::newRow("LibreOffice: text after it") << lo << "Прочитай" << false << false;
    QTest::newRow("AbiWord: bold word") << abi << "история" << true << false;
    QTest::newRow("AbiWord: plain text beside it") << abi << "Логическая" << false << false;
    QTest::newRow("AbiWord: text after italic") << abi << "Прочитай" << false << false;
    QTest::newRow("cp1251: title") << cp << "Методы" << true << true;
    // \b0 turned bold off, but italic was never mentioned for this text, so it still follows the
    // view and is expected true.
    QTest::newRow("cp1251: after \\b0") << cp << "Задача" << false << true;
    // \plain must store bold and italic as off. Merely clearing them would leave them unset, and
    // the view's bold italic would show through.
    QTest::newRow("\\plain paragraph") << QByteArray("{\\rtf1 {\\b Heavy} \\par\\pard\\plain Regular}") << "Regular" << false << false;
    QTest::newRow("bold then \\b0") << QByteArray("{\\rtf1 \\b Heavy \\b0 Regular}") << "Regular" << false << true;
    QTest::newRow("never set: the view's") << QByteArray("{\\rtf1 Text}") << "Text" << true << true;
    // \i0 counts even though italic was never on: it has to be recorded as off, while the
    // untouched weight stays with the view.
    QTest::newRow("\\i0 only") << QByteArray("{\\rtf1 \\i0 Upright}") << "Upright" << true << false;
}

void TstRtf::switchedOffFormatting()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, word);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QTextDocument doc;
    readRtf(rtf, &doc);
    // Guards the two checks below, since looks() answers false for a missing word as well.
    QVERIFY2(!doc.find(word).isNull(), qPrintable(doc.toPlainText().left(300)));
    QCOMPARE(looks(doc, word, QTextFormat::FontWeight), bold);
    QCOMPARE(looks(doc, word, QTextFormat::FontItalic), italic);
}

// The test class is defined in a .cpp file, so its generated moc code has to be included here,
// after the class.
QTEST_MAIN(TstRtf)
#include "tst_rtf.moc"
