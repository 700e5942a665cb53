// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtfreader.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <cstdint>

namespace toolkit {
namespace {

// Code pages 1251 and 1252, bytes 0x80..0xFF (0 = no character).
constexpr std::array<char16_t, 128> cp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

// Under 1251, byte 0xCF is entry 0xCF - 0x80 = 79, U+041F (П); under 1252 it stays U+00CF. A
// codepage other than 1251 is handled as 1252. A byte with no character gives U+0000, which text()
// and readPlain() keep out of the document.
QChar decodeByte(unsigned char b, int codepage)
{
    if (b < 0x80)
        return QChar(b);
    if (codepage == 1251)
        return QChar(cp1251[b - 0x80]);
    if (b < 0xA0)
        return QChar(cp1252High[b - 0x80]);
    return QChar(b); // 1252 and Latin-1 agree from 0xA0
}

// Returns 0 when the font leaves the choice to the document; codepage() then uses m_ansicpg.
int codepageOfCharset(int charset)
{
    switch (charset) {
    case 204: return 1251;
    case 0: case 1: return 0; // the document's \ansicpg
    default: return 1252;
    }
}

// Where a group's characters go: into the document, nowhere, into a font's name, or, for the
// colour table, only to be checked for the ';' that ends an entry.
enum class Dest { Text, Skip, FontTable, ColorTable };

// The settings that RTF scopes to a group. '{' pushes a copy and '}' drops it, so a change made
// inside a group ends with it. What must outlive a group, such as fonts and colours, is kept in
// Reader.
struct State {
    Dest dest = Dest::Text;
    // Character attributes the document has not set take the view's own font
    // (the form's); once set, on or off, they are the document's.
    enum Flag : signed char { Unset = -1, Off = 0, On = 1 };
    Flag bold = Unset, italic = Unset, underline = Unset, strike = Unset;
    int fontSize = 0; // half-points; 0 = the view's own size
    int color = -1;   // index into the colour table; 0 = automatic (black); -1 = the view's own
    // Key into m_fonts; a number that is not in the table leaves the font family unset.
    int font = -1;
    int uc = 1;
    // paragraph
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    QList<int> tabs; // tab stops, twips
    // font table entry under construction
    int fontEntry = -1;
};

struct Font {
    QString name;
    int charset = 0;
};

constexpr int maxDepth = 512;
constexpr long maxParam = 1'000'000'000L;

// Makes one pass over the bytes. run() splits them into braces, control words and characters;
// keyword() changes the top state or produces text; text() gathers characters of equal format in
// m_run, which flushRun() inserts. Nothing resets the fields, so one object reads one document.
class Reader {
public:
    Reader(const QByteArray &data, QTextDocument *doc, qreal sizeScale) : m_data(data), m_cursor(doc), m_sizeScale(sizeScale) {}

    void run()
    {
        // This base state lies under the outermost group's and is not popped, so st() has an entry
        // throughout the run.
        m_stack.append(State());
        const int n = m_data.size();
        while (m_pos < n) {
            const char c = m_data[m_pos];
            if (c == '{') {
                ++m_pos;
                m_skip = 0;
                // Past the limit a group is counted but gets no state of its own, so its '}' is
                // matched against m_overflow and does not pop a group further out.
                if (m_stack.size() + m_overflow >= maxDepth) {
                    ++m_overflow;
                } else {
                    m_stack.append(m_stack.last());
                    // Text of a group nested inside a font entry must not be added to the outer
                    // entry's name.
                    m_stack.last().fontEntry = -1;
                }
                m_destPossible = true;
            } else if (c == '}') {
                ++m_pos;
                m_skip = 0;
                if (m_overflow > 0) {
                    --m_overflow;
                } else if (m_stack.size() > 1) {
                    endGroup();
                } else {
                    break; // the document's outermost group closed
                }
                m_destPossible = false;
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Line ends in the source are not text: they neither count as fallback characters
                // nor clear m_destPossible.
                ++m_pos;
            } else {
                ++m_pos;
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                m_destPossible = false;
                text(decodeByte(static_cast<unsigned char>(c), codepage()));
            }
        }
        finish();
    }

private:
    State &st() { return m_stack.last(); }

    // The font's charset goes before the document's \ansicpg. It is looked up for each byte,
    // because \f may change the font in mid-line.
    int codepage()
    {
        const State &s = m_stack.last();
        auto it = m_fonts.constFind(s.font);
        int cp = it != m_fonts.constEnd() ? codepageOfCharset(it->charset) : 0;
        return cp ? cp : m_ansicpg;
    }

    // The name is finished here as well as at ';', since a font entry may end with its '}' alone.
    void endGroup()
    {
        State closing = m_stack.takeLast();
        if (closing.dest == Dest::FontTable && closing.fontEntry >= 0)
            finishFontName(closing.fontEntry);
    }

    void finishFontName(int entry)
    {
        QString &name = m_fonts[entry].name;
        name = name.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
    }

    // Reads "\word[-]N " or "\X" at m_pos.
    void controlWord()
    {
        const int n = m_data.size();
        ++m_pos; // backslash
        if (m_pos >= n)
            return;
        const char c = m_data[m_pos];
        if (!isAlpha(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const int start = m_pos;
        while (m_pos < n && isAlpha(m_data[m_pos]) && m_pos - start < 32)
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        // A '-' is a sign only when a digit follows; otherwise it is left in the input and read as
        // text.
        if (m_pos < n && m_data[m_pos] == '-' && m_pos + 1 < n && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < n && isDigit(m_data[m_pos])) {
            hasParam = true;
            // Digits past the limit are still consumed, so they do not show up as text; qBound
            // below cuts the value to maxParam.
            if (param < maxParam)
                param = param * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter. A second one is text.
        if (m_pos < n && m_data[m_pos] == ' ')
            ++m_pos;
        if (m_skip > 0 && word != "bin") {
            --m_skip;
            return;
        }
        m_destPossible = false;
        keyword(word, hasParam, static_cast<int>(qBound(-maxParam, param, maxParam)));
    }

    void controlSymbol(char c)
    {
        if (c == '\'') {
            const int n = m_data.size();
            int value = 0, digits = 0;
            // Takes up to two hex digits: \'cf is 12 * 16 + 15 = 207, which is П under 1251. They
            // are read before the m_skip test, so a skipped \'hh is passed over whole, as one
            // character.
            while (digits < 2 && m_pos < n && isHex(m_data[m_pos])) {
                value = value * 16 + hexValue(m_data[m_pos]);
                ++m_pos;
                ++digits;
            }
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            m_destPossible = false;
            if (digits > 0)
                text(decodeByte(static_cast<unsigned char>(value), codepage()));
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (c) {
        case '*':
            // The flag is true from '{' until the group's first word or character, so \* counts
            // only at the start of a group.
            if (m_destPossible)
                st().dest = Dest::Skip;
            return;
        case '\\': case '{': case '}':
            text(QLatin1Char(c));
            break;
        case '~':
            text(QChar(0x00A0));
            break;
        case '_':
            text(QChar(0x2011));
            break;
        // A backslash before a line end means the same as \par.
        case '\r': case '\n':
            paragraph();
            break;
        default: // \- optional hyphen, \: index entries and the rest
            break;
        }
        m_destPossible = false;
    }

    void keyword(const QByteArray &w, bool hasParam, int p)
    {
        State &s = st();
        // \b and \b1 turn an attribute on, \b0 turns it off.
        const bool on = !hasParam || p != 0;
        // destinations
        if (w == "fonttbl") { s.dest = Dest::FontTable; return; }
        if (w == "colortbl") { s.dest = Dest::ColorTable; m_colors.clear(); m_colorOpen = false; return; }
        if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "headerl" || w == "headerr"
            || w == "headerf" || w == "footer" || w == "footerl" || w == "footerr" || w == "footerf"
            || w == "footnote" || w == "fldinst" || w == "object" || w == "themedata" || w == "listtable"
            || w == "listoverridetable" || w == "revtbl" || w == "rsidtbl" || w == "xmlnstbl"
            || w == "colorschememapping" || w == "latentstyles" || w == "datastore" || w == "generator"
            || w == "pn" || w == "author" || w == "title" || w == "comment" || w == "bkmkstart"
            || w == "bkmkend" || w == "nonshppict" || w == "shp" || w == "pgdsctbl" || w == "ftnsep"
            || w == "ftnsepc" || w == "aftnsep" || w == "aftnsepc") {
            // Set on the group's own state, so the skipping ends at its '}'. Nested groups start
            // with a copy of it.
            s.dest = Dest::Skip;
            return;
        }
        // Tested before the Skip return below: \bin can stand in a skipped group such as \pict,
        // where braces among its raw bytes would upset the nesting.
        if (w == "bin") {
            // binary data: skip it whole, bounded by the end of the input
            if (hasParam && p > 0)
                m_pos = static_cast<int>(qMin<qint64>(qint64(m_pos) + p, m_data.size()));
            m_skip = 0;
            return;
        }
        if (s.dest == Dest::Skip)
            return;
        if (s.dest == Dest::FontTable) {
            if (w == "f" && hasParam) {
                s.fontEntry = p;
                m_fonts[p] = Font();
            } else if (w == "fcharset" && s.fontEntry >= 0) {
                m_fonts[s.fontEntry].charset = p;
            }
            return;
        }
        if (s.dest == Dest::ColorTable) {
            // The first component word appends an entry and ';' in text() closes it. So
            // {\colortbl;\red255\green0\blue0;} gives index 0 with no colour and index 1 as 255,
            // 0, 0. A component that is not named stays 0.
            if (!m_colorOpen) {
                m_colors.append(QColor());
                m_colorOpen = true;
            }
            QColor &col = m_colors.last();
            if (!col.isValid())
                col = QColor(0, 0, 0);
            const int v = qBound(0, p, 255);
            if (w == "red") col.setRed(v);
            else if (w == "green") col.setGreen(v);
            else if (w == "blue") col.setBlue(v);
            return;
        }
        // document
        if (w == "ansicpg") { if (p == 1251 || p == 1252) m_ansicpg = p; else m_ansicpg = 1252; }
        else if (w == "deff") { m_defaultFont = p; s.font = p; }
        else if (w == "uc") s.uc = qBound(0, p, 10);
        else if (w == "u") {
            if (hasParam) {
                const int code = p < 0 ? p + 65536 : p;
                text(QChar(static_cast<char16_t>(code & 0xFFFF)));
                m_skip = s.uc;
            }
        }
        // characters
        else if (w == "par") paragraph();
        else if (w == "line") text(QChar(QChar::LineSeparator));
        else if (w == "tab" || w == "cell") text(QLatin1Char('\t'));
        else if (w == "row" || w == "page" || w == "sect") paragraph();
        else if (w == "emdash") text(QChar(0x2014));
        else if (w == "endash") text(QChar(0x2013));
        else if (w == "bullet") text(QChar(0x2022));
        else if (w == "lquote") text(QChar(0x2018));
        else if (w == "rquote") text(QChar(0x2019));
        else if (w == "ldblquote") text(QChar(0x201C));
        else if (w == "rdblquote") text(QChar(0x201D));
        // character formatting
        // as a rich-edit control reads them: \plain is regular 12-point text
        // in the automatic colour and the document's default font
        else if (w == "plain") {
            // Off and not Unset: after \plain the document decides these attributes, and the
            // view's own font no longer does.
            s.bold = s.italic = s.underline = s.strike = State::Off;
            s.fontSize = 24;
            s.color = 0;
            s.font = m_defaultFont;
        }
        else if (w == "b") s.bold = on ? State::On : State::Off;
        else if (w == "i") s.italic = on ? State::On : State::Off;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash") s.underline = on ? State::On : State::Off;
        else if (w == "ulnone") s.underline = State::Off;
        else if (w == "strike" || w == "striked") s.strike = on ? State::On : State::Off;
        else if (w == "fs") s.fontSize = hasParam ? qBound(0, p, 800) : 24;
        else if (w == "cf") s.color = qMax(0, p);
        else if (w == "f") s.font = p;
        // paragraph formatting
        else if (w == "pard") { s.align = Qt::AlignLeft; s.li = s.ri = s.fi = s.sb = s.sa = 0; s.tabs.clear(); }
        else if (w == "tx") { if (s.tabs.size() < 64) s.tabs.append(qBound(0, p, 31680)); }
        else if (w == "ql") s.align = Qt::AlignLeft;
        else if (w == "qc") s.align = Qt::AlignHCenter;
        else if (w == "qr") s.align = Qt::AlignRight;
        else if (w == "qj") s.align = Qt::AlignJustify;
        else if (w == "li") s.li = qBound(-31680, p, 31680);
        else if (w == "ri") s.ri = qBound(-31680, p, 31680);
        else if (w == "fi") s.fi = qBound(-31680, p, 31680);
        else if (w == "sb") s.sb = qBound(0, p, 31680);
        else if (w == "sa") s.sa = qBound(0, p, 31680);
    }

    void text(QChar ch)
    {
        State &s = st();
        if (s.dest == Dest::Skip || s.dest == Dest::ColorTable) {
            // A ';' with no component before it still adds an entry, without a colour, so that
            // later indexes stay right.
            if (s.dest == Dest::ColorTable && ch == QLatin1Char(';')) {
                if (!m_colorOpen)
                    m_colors.append(QColor());
                m_colorOpen = false;
            }
            return;
        }
        if (s.dest == Dest::FontTable) {
            if (s.fontEntry >= 0 && ch == QLatin1Char(';'))
                finishFontName(s.fontEntry);
            else if (s.fontEntry >= 0)
                m_fonts[s.fontEntry].name.append(ch);
            return;
        }
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\t'))
            return; // junk control bytes
        const QTextCharFormat fmt = charFormat();
        // Characters wait in m_run while the format stays equal, so a run needs one insertText. On
        // a change the old run goes in first, with its own format.
        if (!m_run.isEmpty() && fmt != m_runFormat)
            flushRun();
        m_runFormat = fmt;
        m_run.append(ch);
        m_blockHasText = true;
    }

    // Sets only what the document has given; anything left out falls back to the default font.
    // \fs24 is 24 / 2 = 12 points, times m_sizeScale.
    QTextCharFormat charFormat()
    {
        const State &s = st();
        QTextCharFormat f;
        if (s.bold != State::Unset)
            f.setFontWeight(s.bold == State::On ? QFont::Bold : QFont::Normal);
        if (s.italic != State::Unset)
            f.setFontItalic(s.italic == State::On);
        if (s.underline != State::Unset)
            f.setFontUnderline(s.underline == State::On);
        if (s.strike != State::Unset)
            f.setFontStrikeOut(s.strike == State::On);
        if (s.fontSize > 0)
            f.setFontPointSize(s.fontSize / 2.0 * m_sizeScale);
        // Index 0 is black whatever the table holds. An index past the table, or an entry without
        // a colour, leaves the colour unset.
        if (s.color == 0)
            f.setForeground(QColor(Qt::black)); // automatic
        else if (s.color > 0 && s.color < m_colors.size() && m_colors[s.color].isValid())
            f.setForeground(m_colors[s.color]);
        auto it = m_fonts.constFind(s.font);
        if (it != m_fonts.constEnd() && !it->name.isEmpty() && it->charset != 2)
            f.setFontFamilies({it->name});
        return f;
    }

    void flushRun()
    {
        if (!m_run.isEmpty())
            m_cursor.insertText(m_run, m_runFormat);
        m_run.clear();
    }

    // A twip is 1/1440 inch and 1440 / 15 = 96, so the result is in pixels at 96 per inch: \li720
    // becomes 48. m_sizeScale does not apply to these distances.
    QTextBlockFormat blockFormat()
    {
        const State &s = st();
        QTextBlockFormat f;
        f.setAlignment(s.align);
        f.setLeftMargin(s.li / 15.0);
        f.setRightMargin(s.ri / 15.0);
        f.setTextIndent(s.fi / 15.0);
        f.setTopMargin(s.sb / 15.0);
        f.setBottomMargin(s.sa / 15.0);
        QList<QTextOption::Tab> tabs;
        for (int tx : s.tabs)
            tabs.append(QTextOption::Tab(tx / 15.0, QTextOption::LeftTab));
        f.setTabPositions(tabs);
        return f;
    }

    void paragraph()
    {
        // A backslash before a line end comes here straight from controlSymbol(), past keyword()'s
        // own tests for skipped groups and tables.
        if (st().dest != Dest::Text)
            return;
        // The run must go in while the cursor is still in this block. The block is formatted only
        // now, because RTF may give a paragraph's format anywhere before its \par.
        flushRun();
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.insertBlock();
        m_blockHasText = false;
    }

    void finish()
    {
        // Text after the last \par is still waiting in m_run, since no later format change or
        // paragraph has inserted it.
        flushRun();
        if (m_blockHasText && !m_stack.isEmpty())
            m_cursor.setBlockFormat(blockFormat());
    }

    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
    // For characters that isHex() accepts; | 0x20 makes a letter lower case, so 'C' and 'c' both
    // give 12.
    static int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

    // A reference, not a copy: the array must outlive the Reader, as body in readRtf() does.
    const QByteArray &m_data;
    QTextCursor m_cursor;
    QList<State> m_stack;
    QHash<int, Font> m_fonts;
    QList<QColor> m_colors;
    bool m_colorOpen = false;
    int m_ansicpg = 1252;
    int m_defaultFont = -1;
    qreal m_sizeScale = 1.0;
    int m_pos = 0;
    int m_skip = 0; // fallback characters still to skip after \uN
    int m_overflow = 0;
    bool m_destPossible = false;
    bool m_blockHasText = false;
    QString m_run;
    QTextCharFormat m_runFormat;
};

void readPlain(const QByteArray &data, QTextDocument *doc)
{
    QString text = QString::fromUtf8(data);
    // fromUtf8 puts U+FFFD where bytes are not valid UTF-8. One such character makes the whole
    // input be decoded again as 1251.
    if (text.contains(QChar::ReplacementCharacter)) {
        text.clear();
        for (char c : data)
            text.append(decodeByte(static_cast<unsigned char>(c), 1251));
    }
    QString clean;
    clean.reserve(text.size());
    // Drops control characters, '\r' among them, so \r\n leaves a single line break.
    for (QChar ch : text)
        if (ch.unicode() >= 0x20 || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            clean.append(ch);
    doc->setPlainText(clean);
}

} // namespace

void readRtf(const QByteArray &rtf, QTextDocument *doc, qreal sizeScale)
{
    doc->clear();
    int start = 0;
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n' || rtf[start] == '\t'))
        ++start;
    // White space before the brace does not stop input from counting as RTF. Plain text is passed
    // on with its leading white space.
    if (!rtf.mid(start, 5).startsWith("{\\rtf")) {
        readPlain(rtf, doc);
        return;
    }
    const QByteArray body = rtf.mid(start);
    Reader reader(body, doc, sizeScale);
    // one edit: a document on screen is laid out once, when all of it is in,
    // not again after every piece of text
    struct Batch {
        // An edit block counts for the whole document, so it also covers the Reader's edits
        // through its own cursor. The destructor closes it on every way out of the function.
        QTextCursor cursor;
        explicit Batch(QTextDocument *d) : cursor(d) { cursor.beginEditBlock(); }
        ~Batch() { cursor.endEditBlock(); }
    } batch(doc);
    reader.run();
}

} // namespace toolkit
