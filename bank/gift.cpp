// SPDX-License-Identifier: GPL-3.0-or-later
// GIFT out and in.
#include "gift.h"

#include "game/limits.h"
#include "toolkit/error.h"

#include <QHash>
#include <QRegularExpression>

namespace bank {

namespace {

// GIFT's special characters (and the escape itself) escaped; a line break as "\n"
QString escaped(const QString &text)
{
    QString out;
    // CR LF is folded first, so a Windows line break becomes one "\n" escape with no stray CR.
    // Since the backslash is itself escaped, a backslash followed by n typed in a question comes
    // out as two backslashes and n, and unescape gives back the same two characters, not a line
    // break.
    const QString lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar c : lines) {
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (QStringLiteral("\\~=#{}:").contains(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

} // namespace

// Builds one block per question and joins the blocks with blank lines, which is what readGift
// splits on. Line breaks inside texts leave as escapes, so no question can be cut in two by its
// own content. Questions of other kinds only add a line to `skipped`, which may be null.
QByteArray giftOf(int level, const QList<game::Question> &questions, QStringList *skipped)
{
    // The heading is all comment lines, so on reading it joins the comments of the first question.
    // Neither line matches the points or hint patterns there, as those are anchored at the start
    // and want "очки:" or "подсказка:".
    QStringList blocks{QStringLiteral("// Мыслебор, уровень %1: вопросы в формате GIFT для Moodle.\n"
                                      "// Очки вопроса — в строке «// очки: …» перед ним; при импорте в Moodle задайте их как балл вопроса.")
                           .arg(level)};
    for (const game::Question &q : questions) {
        // The question's number travels only inside the name, which questionOfBlock cuts off
        // without reading.
        const QString name = QStringLiteral("Уровень %1, вопрос %2").arg(level).arg(q.number);
        if (q.kind != game::AnswerKind::Choice && q.kind != game::AnswerKind::Typed) {
            if (skipped)
                skipped->append(QStringLiteral("%1: %2 — в GIFT не переносится, пропущен")
                                    .arg(name, q.kind == game::AnswerKind::Unknown ? QStringLiteral("вопрос неизвестного вида") : QStringLiteral("задача с таблицей")));
            continue;
        }
        QStringList lines;
        // The spelling of this line has to match pointsLine in questionOfBlock, or the points fall
        // back to the least and the time to 30 on import.
        lines << (level == 1 ? QStringLiteral("// очки: %1, время: %2").arg(q.points).arg(q.time) : QStringLiteral("// очки: %1").arg(q.points));
        // the hint in a comment line of our own (GIFT has no place for it), one line
        if (!q.hint.isEmpty())
            lines << QStringLiteral("// подсказка: %1").arg(QString(q.hint).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        lines << QStringLiteral("::%1::%2 {").arg(escaped(name), escaped(q.text));
        if (q.kind == game::AnswerKind::Choice) {
            // `right` counts from 1 and `i` from 0: with right = 2 the second variant (i = 1) gets
            // "=" and the others "~".
            for (int i = 0; i < q.variants.size(); ++i)
                lines << (i + 1 == q.right ? QStringLiteral("=") : QStringLiteral("~")) + escaped(q.variants[i]);
        } else {
            lines << QLatin1Char('=') + escaped(q.answer);
        }
        // the explanation as Moodle's general feedback
        if (!q.explanation.isEmpty())
            lines << QStringLiteral("####") + escaped(q.explanation);
        lines << QStringLiteral("}");
        blocks << lines.join(QLatin1Char('\n'));
    }
    return (blocks.join(QStringLiteral("\n\n")) + QLatin1Char('\n')).toUtf8();
}

namespace {

// One question's lines as read: where it starts, the comments before it, its text.
struct Block {
    // Counted from 1, the line where the question's own text begins, not its comments; error
    // messages name it.
    int line = 0;
    // Without the leading "//" and trimmed, so the patterns in questionOfBlock can be anchored at
    // the start.
    QStringList comments;
    // The raw lines joined by "\n", escapes untouched. While it is empty, no question has begun.
    QString body;
};

// the index of the first unescaped c from `from`, or -1
qsizetype unescaped(const QString &s, QChar c, qsizetype from = 0)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        // The character after a backslash is stepped over whatever it is, so in "a\=b=c" the
        // search for "=" passes index 2 and returns 4. Two backslashes in a row cancel out, and a
        // mark right after them counts as bare.
        if (s[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (s[i] == c)
            return i;
    }
    return -1;
}

// Undoes escaped(): "\n" becomes a line break, any other escaped character stands for itself, and
// a lone backslash at the very end is kept. It has to run after the text was cut at its unescaped
// marks, since afterwards an escaped "=" can't be told from a real one. The trim comes last, so
// escaped line breaks at the ends go too.
QString unescape(const QString &s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            ++i;
            out += s[i] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : s[i];
        } else {
            out += s[i];
        }
    }
    return out.trimmed();
}

// HTML as Moodle writes it ("[html]<p dir="ltr">Яблоко</p>") as the plain
// text a child reads: paragraphs and line breaks as lines, tags gone,
// character references decoded. A picture cannot come along: `why` says so.
QString plainFromHtml(const QString &html, QString *why)
{
    static const QRegularExpression image(QStringLiteral("<img\\b"), QRegularExpression::CaseInsensitiveOption);
    if (image.match(html).hasMatch()) {
        *why = QStringLiteral("в тексте картинка (<img>): картинки в банк не переносятся");
        return {};
    }
    QString s = html;
    // Scripts and styles go together with their content, and before the other tags: stripping only
    // the tags would leave their code standing as question text. The back reference makes a script
    // end at its own closing tag.
    static const QRegularExpression hidden(QStringLiteral("<(script|style)\\b.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    s.remove(hidden);
    // Has to come before the block tags are turned into line breaks, or those new breaks would be
    // flattened as well.
    s.replace(QLatin1Char('\n'), QLatin1Char(' ')); // in HTML a line end is a space
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</?(p|div|li|ul|ol|h[1-6]|tr|table)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    s.replace(breaks, QStringLiteral("\n"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Inline tags vanish without a space, so "во<b>да</b>" stays one word. References are decoded
    // only after this step, so "&lt;b&gt;" ends as the visible text "<b>" and is not removed as a
    // tag.
    s.remove(tag);
    // character references
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);"));
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("laquo"), QStringLiteral("«")}, {QStringLiteral("raquo"), QStringLiteral("»")},
        {QStringLiteral("mdash"), QStringLiteral("—")}, {QStringLiteral("ndash"), QStringLiteral("–")},
        {QStringLiteral("hellip"), QStringLiteral("…")}, {QStringLiteral("times"), QStringLiteral("×")},
        {QStringLiteral("deg"), QStringLiteral("°")},   {QStringLiteral("minus"), QStringLiteral("−")},
    };
    QString out;
    qsizetype last = 0;
    // Goes over the text once and copies the pieces between references: in "a&amp;b" the match
    // spans 1 to 6, so "a" and "&" are added and "b" follows after the loop. Decoded text is not
    // scanned again, so "&amp;lt;" gives "&lt;" and not "<".
    for (auto it = reference.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const QString r = m.captured(1);
        QString c;
        if (r.startsWith(u'#')) {
            bool ok = false;
            // "&#x41;" is parsed from its third character in base 16 as 65, "A"; "&#1071;" from
            // its second in base 10, "Я".
            const uint code = r.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? r.mid(2).toUInt(&ok, 16) : r.mid(1).toUInt(&ok);
            // Control characters, surrogate halves and numbers past the end of Unicode are no
            // text, so `c` stays empty for them.
            if (ok && code >= 0x20 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) && code != 0x7F)
                c = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            c = named.value(r);
        }
        // An unknown name such as "&foo;" is kept as written, while a numeric reference that gave
        // no character is dropped.
        out += s.mid(last, m.capturedStart() - last) + (c.isEmpty() && !r.startsWith(u'#') ? m.captured(0) : c);
        last = m.capturedEnd();
    }
    s = out + s.mid(last);
    // spaces within a line, no blank lines at the ends or twice
    QStringList lines;
    // "<p>Яблоко</p>" arrives here as an empty line, the word and another empty line. The first is
    // skipped since nothing stands before it, the last is added and then removed below, and one
    // line is left.
    for (QString line : s.split(QLatin1Char('\n'))) {
        line = line.simplified();
        if (!line.isEmpty() || (!lines.isEmpty() && !lines.last().isEmpty()))
            lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

namespace {

// Turns one block into a question or throws what `fail` makes of the reason, so the caller never
// gets a half-read question. It works from the outside in: name, braces, text, explanation, then
// the single answers. Only after those does it judge points, time and the number of right answers.
// readGift lets in levels 1 and 4 only, and the level tests here count on that.
template<typename Fail>
game::Question questionOfBlock(int level, const Block &b, Fail fail)
{
    {
        QString body = b.body.trimmed();
        // "::name::" first, if there is one
        if (body.startsWith(QLatin1String("::"))) {
            const qsizetype end = body.indexOf(QLatin1String("::"), 2);
            if (end < 0)
                throw fail(QStringLiteral("у названия вопроса нет закрывающих «::»"));
            body = body.mid(end + 2);
        }
        // The closing brace is looked for from the opening one on, so an escaped brace, or a
        // closing one earlier in the text, doesn't end the answers.
        const qsizetype open = unescaped(body, QLatin1Char('{'));
        const qsizetype close = open < 0 ? -1 : unescaped(body, QLatin1Char('}'), open);
        if (open < 0 || close < 0)
            throw fail(QStringLiteral("у вопроса нет ответов в фигурных скобках { }"));
        if (!body.mid(close + 1).trimmed().isEmpty())
            throw fail(QStringLiteral("текст после ответов (вопрос с пропуском в тексте) не поддерживается"));
        game::Question q;
        QString questionText = body.left(open).trimmed();
        bool html = false;
        for (const char *format : {"[moodle]", "[plain]", "[markdown]", "[html]"})
            if (questionText.startsWith(QLatin1String(format))) {
                questionText = questionText.mid(qstrlen(format));
                html = qstrcmp(format, "[html]") == 0;
            }
        // the text as a child reads it: HTML made plain, as are the answers of an HTML question
        auto plain = [&](const QString &t) {
            if (!html)
                return t;
            QString why;
            const QString p = plainFromHtml(t, &why);
            if (!why.isEmpty())
                throw fail(why);
            return p;
        };
        // Unescaping comes before the HTML is stripped, because in GIFT the "=" of a tag's
        // attribute is itself escaped. Line breaks become CR LF in the question text; escaped()
        // folds them again on export.
        q.text = plain(unescape(questionText)).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        if (q.text.isEmpty())
            throw fail(QStringLiteral("у вопроса нет текста"));
        QString answers = body.mid(open + 1, close - open - 1).trimmed();
        // Moodle's general feedback, after an unescaped "####": the explanation
        for (qsizetype hash = unescaped(answers, QLatin1Char('#')); hash >= 0; hash = unescaped(answers, QLatin1Char('#'), hash + 1))
            if (answers.mid(hash, 4) == QLatin1String("####")) {
                q.explanation = plain(unescape(answers.mid(hash + 4))).trimmed();
                answers = answers.left(hash).trimmed();
                break;
            }
        if (answers.isEmpty())
            throw fail(QStringLiteral("вопрос без ответов (эссе) не поддерживается"));
        // With the explanation gone, a "#" in front can only be the mark of a numeric question.
        if (answers.startsWith(QLatin1Char('#')))
            throw fail(QStringLiteral("числовой ответ не поддерживается"));
        static const QRegularExpression trueFalse(QStringLiteral("^(T|F|TRUE|FALSE)(#.*)?$"), QRegularExpression::DotMatchesEverythingOption);
        if (trueFalse.match(answers).hasMatch())
            throw fail(QStringLiteral("вопрос «верно/неверно» не поддерживается"));
        // the answers: each begins at an unescaped "=" or "~"
        QList<QPair<bool, QString>> given; // in the file's order: right or not, the text
        qsizetype at = 0;
        // For "=4 ~5" the first pass takes "4 " and stops at index 3, the second takes "5" and
        // reaches the end, giving one right and one wrong answer. After the first pass `at` stands
        // on a mark or past the end, so only the first answer can fail the test on its mark.
        while (at < answers.size()) {
            const QChar mark = answers[at];
            if (mark != QLatin1Char('=') && mark != QLatin1Char('~'))
                throw fail(QStringLiteral("ответ должен начинаться с «=» или «~»"));
            qsizetype next = at + 1;
            for (; next < answers.size(); ++next) {
                if (answers[next] == QLatin1Char('\\')) {
                    ++next;
                    continue;
                }
                if (answers[next] == QLatin1Char('=') || answers[next] == QLatin1Char('~'))
                    break;
            }
            QString one = answers.mid(at + 1, next - at - 1);
            if (const qsizetype feedback = unescaped(one, QLatin1Char('#')); feedback >= 0)
                one = one.left(feedback); // a comment to the answer: the bank has no place for it
            if (one.trimmed().startsWith(QLatin1Char('%')))
                throw fail(QStringLiteral("ответы с весом (%…%) не поддерживаются"));
            if (one.contains(QLatin1String("->")))
                throw fail(QStringLiteral("вопрос на соответствие не поддерживается"));
            // An answer is kept on one line, so its line breaks become spaces.
            given << QPair<bool, QString>{mark == QLatin1Char('='), plain(unescape(one)).replace(QLatin1Char('\n'), QLatin1Char(' '))};
            at = next;
        }
        // the points (and time) from our comment line, else the least
        q.points = game::limits::leastPoints;
        q.time = level == 1 ? 30 : 0;
        static const QRegularExpression pointsLine(QStringLiteral("^очки:\\s*(-?\\d+)(?:,\\s*время:\\s*(-?\\d+))?$"));
        static const QRegularExpression hintLine(QStringLiteral("^подсказка:\\s*(.*)$"));
        for (const QString &c : b.comments)
            if (const auto m = hintLine.match(c); m.hasMatch())
                q.hint = m.captured(1).trimmed();
        for (const QString &c : b.comments)
            if (const auto m = pointsLine.match(c); m.hasMatch()) {
                // If several lines match, the last one counts. The time is optional, and without
                // it the default stays. The values are checked against the limits just below.
                q.points = m.captured(1).toInt();
                if (m.lastCapturedIndex() >= 2 && !m.captured(2).isEmpty())
                    q.time = m.captured(2).toInt();
            }
        if (q.points < game::limits::leastPoints || q.points > game::limits::mostPoints)
            throw fail(QStringLiteral("очки — от %1 до %2, а не %3").arg(game::limits::leastPoints).arg(game::limits::mostPoints).arg(q.points));
        if (level == 1 && (q.time < game::limits::leastTime(1) || q.time > game::limits::mostTime))
            throw fail(QStringLiteral("время — от %1 до %2 секунд, а не %3").arg(game::limits::leastTime(1)).arg(game::limits::mostTime).arg(q.time));
        // The number of right answers decides the kind. "=4 ~5" has 1 right of 2 and is a choice
        // question with right = 1; "=Париж" has 1 of 1 and is a typed one; "=a =b" has 2 of 2 and
        // is refused on either level.
        int rights = 0;
        QStringList texts;
        for (const auto &[isRight, a] : given) {
            if (a.isEmpty())
                throw fail(QStringLiteral("пустой ответ"));
            if (isRight) {
                ++rights;
                // Taken before the text is appended, so it is the answer's place counted from 1.
                q.right = int(texts.size()) + 1;
            }
            texts << a;
        }
        if (rights == texts.size() && level == 1)
            throw fail(texts.size() == 1 ? QStringLiteral("вопрос с ответом словами (короткий ответ): в уровне 1 только вопросы с вариантами")
                                         : QStringLiteral("у вопроса с вариантами должен быть ровно один верный ответ «=», а их %1").arg(rights));
        if (rights != texts.size()) {
            // multiple choice: one right variant, the variants in the file's order
            if (rights != 1)
                throw fail(QStringLiteral("у вопроса с вариантами должен быть ровно один верный ответ «=», а их %1").arg(rights));
            if (texts.size() < game::limits::leastVariants || texts.size() > game::limits::mostVariants)
                throw fail(QStringLiteral("вариантов — от %1 до %2, а не %3").arg(game::limits::leastVariants).arg(game::limits::mostVariants).arg(texts.size()));
            // Compared after unescaping and trimming, on a copy, so the order of `texts` is kept.
            if (QStringList(texts).removeDuplicates() > 0)
                throw fail(QStringLiteral("два одинаковых варианта"));
            q.kind = game::AnswerKind::Choice;
            q.variants = texts;
            if (level == 4)
                q.kindCode = QString::fromLatin1(game::limits::kindOne);
        } else {
            // only right answers: typed
            if (rights != 1)
                throw fail(QStringLiteral("у вопроса с ответом словами в банке хранится один ответ, а их %1 (%2): оставьте один")
                               .arg(rights)
                               .arg(QStringLiteral("«") + texts.join(QStringLiteral("», «")) + QStringLiteral("»")));
            q.kind = game::AnswerKind::Typed;
            q.right = 0;
            q.answer = texts.first();
            // Needs no test of the level: all-right answers were already refused for Level 1
            // above.
            q.kindCode = QString::fromLatin1(game::limits::kindText);
        }
        return q;
    }
}

} // namespace

// Lets readGift go through the whole file first, so the Error lists each refused question and not
// just the first. A single refusal is thrown as its own line, without the count.
QList<game::Question> questionsFromGift(int level, const QByteArray &gift, const QString &fileName)
{
    const GiftFile file = readGift(level, gift, fileName);
    if (!file.refused.isEmpty())
        throw toolkit::Error(file.refused.size() == 1 ? file.refused.first()
                                                      : QStringLiteral("вопросов, которые нельзя перенести: %1\n%2")
                                                            .arg(file.refused.size())
                                                            .arg(file.refused.join(QLatin1Char('\n'))));
    return file.questions;
}

// Works in two steps: the text is cut into blocks, then each block is read by itself, so one bad
// question costs only its own place. Errors about the file as a whole are thrown, those about a
// question land in `refused`.
GiftFile readGift(int level, const QByteArray &gift, const QString &fileName)
{
    if (level != 1 && level != 4)
        throw toolkit::Error(QStringLiteral("%1: в уровень %2 вопросы из GIFT не переносятся (там только задачи с таблицами)").arg(fileName).arg(level));
    QString text = QString::fromUtf8(gift);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Decoding puts the replacement character where bytes are not valid UTF-8. A file that really
    // contains that character is refused as well.
    if (text.contains(QChar::ReplacementCharacter))
        throw toolkit::Error(QStringLiteral("%1: файл не в кодировке UTF-8").arg(fileName));
    // line ends of every kind: CR LF, LF, and a lone CR (an old Mac's)
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        throw toolkit::Error(QStringLiteral("%1, строка %2: в файле нулевой байт — это не текстовый файл GIFT")
                                 .arg(fileName)
                                 .arg(text.left(nul).count(QLatin1Char('\n')) + 1));
    // questions are separated by blank lines; comments stay with the question
    // below them, also across a blank line
    QList<Block> blocks;
    Block current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // A blank line ends a question only when one has begun. Otherwise `current` lives on with
        // its comments, which is how "// очки: 5", a blank line and then the question still belong
        // together.
        if (line.trimmed().isEmpty()) {
            if (!current.body.isEmpty()) {
                blocks << current;
                current = Block();
            }
            continue;
        }
        // Tested before the body is extended, so a comment between the lines of a question is kept
        // out of its text and added to the same block.
        if (line.trimmed().startsWith(QLatin1String("//"))) {
            current.comments << line.trimmed().mid(2).trimmed();
            continue;
        }
        if (current.body.isEmpty() && line.trimmed().startsWith(QLatin1String("$CATEGORY:")))
            continue; // Moodle's category line: nothing of a question, which may follow at once
        if (current.body.isEmpty())
            current.line = i + 1;
        current.body += (current.body.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    if (!current.body.isEmpty())
        blocks << current;

    GiftFile result;
    for (const Block &b : blocks) {
        // Binds the file name and the block's line, so questionOfBlock needs to give only the
        // reason.
        auto fail = [&](const QString &why) {
            return toolkit::Error(QStringLiteral("%1, строка %2: %3").arg(fileName).arg(b.line).arg(why));
        };
        try {
            result.questions << questionOfBlock(level, b, fail);
        } catch (const toolkit::Error &e) {
            result.refused << e.text();
        }
    }
    // A file of nothing but comments and blank lines ends here. One whose questions were all
    // refused doesn't: it is returned with its reasons.
    if (result.questions.isEmpty() && result.refused.isEmpty())
        throw toolkit::Error(QStringLiteral("%1: в файле нет ни одного вопроса").arg(fileName));
    return result;
}


} // namespace bank
