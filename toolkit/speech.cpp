// SPDX-License-Identifier: GPL-3.0-or-later
// The system's voice and texts prepared for speech.
#include "speech.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>

#include <iterator>

namespace toolkit {

// Speaks Russian text through speech-dispatcher and rewrites text so that it reads well aloud.
// voice() returns the test voice or the one SystemVoice, which posts its requests to an Engine on
// a second thread. The Engine answers by signals that arrive queued on SystemVoice's own thread,
// so its flags need no lock. speechText() and variantsSpoken() only build text and do not call the
// voice.
QString Voice::missing() const
{
    return QStringLiteral("Чтобы программа читала вслух, установите пакеты speech-dispatcher, speech-dispatcher-espeak-ng "
                          "и qt6-speech-speechd-plugin");
}

namespace {

// The engine on its own thread: made the first time something is said.
class Engine : public QObject {
    Q_OBJECT
public:
    // Runs on the engine's thread. start() creates m_tts there too, since a QObject child has to
    // be made in its parent's thread. If start() returns false, the text is dropped.
    void say(const QString &text)
    {
        if (!start())
            return;
        m_tts->say(text);
    }
    void stop()
    {
        if (m_tts)
            m_tts->stop();
    }
    void prepare() { start(); }

signals:
    void failed(const QString &why);
    void speaking(bool on);

private:
    bool start()
    {
        if (m_tts)
            return true;
        if (m_failed)
            return false;
        // speech-dispatcher is started by its client when it is not running: seconds, on this thread
        m_tts = new QTextToSpeech(QStringLiteral("speechd"), this);
        if (m_tts->state() == QTextToSpeech::Error) {
            m_failed = true;
            emit failed(QStringLiteral("синтезатор речи не запустился (%1)").arg(m_tts->errorString()));
            return false;
        }
        // The first Russian locale offered is taken. With none, failed() makes SystemVoice clear
        // m_present, so its later say() calls return at once.
        bool russian = false;
        for (const QLocale &l : m_tts->availableLocales())
            if (l.language() == QLocale::Russian) {
                m_tts->setLocale(l);
                russian = true;
                break;
            }
        if (!russian) {
            m_failed = true;
            emit failed(QStringLiteral("у синтезатора речи нет русского голоса (пакет speech-dispatcher-espeak-ng)"));
            return false;
        }
        connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
            if (s == QTextToSpeech::Error) {
                emit failed(QStringLiteral("синтезатор речи не может говорить (%1)").arg(m_tts->errorString()));
                return;
            }
            // States other than Speaking, such as Ready or Paused, are reported as not speaking.
            emit speaking(s == QTextToSpeech::Speaking);
        });
        return true;
    }

    QTextToSpeech *m_tts = nullptr;
    bool m_failed = false;
};

int &waitLimit()
{
    static int ms = 10000;
    return ms;
}

class SystemVoice : public Voice {
public:
    SystemVoice()
    {
        // A dispatcher that never answers would keep the speaker pressed with
        // nothing heard: after the wait limit the voice is given up, saying why.
        m_watchdog.setSingleShot(true);
        connect(&m_watchdog, &QTimer::timeout, this, [this] {
            if (!m_present)
                return;
            m_present = false;
            m_speaking = false;
            emit speakingChanged(false);
            emit lost(QStringLiteral("синтезатор речи не отвечает %1 с (speech-dispatcher завис?): чтение вслух выключено до перезапуска программы")
                          .arg(qMax(1, waitLimit() / 1000)));
        });
        // the engine's plugin and the dispatcher's program: looked for, not started
        m_present = QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"))
            && !QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty();
    }
    ~SystemVoice() override
    {
        if (m_thread) {
            m_thread->quit();
            m_thread->wait(2000);
        }
    }
    bool present() const override { return m_present; }
    void say(const QString &text) override
    {
        if (!m_present)
            return;
        engine();
        m_speaking = true; // until the engine says otherwise
        if (!m_answered)
            m_watchdog.start(waitLimit());
        QMetaObject::invokeMethod(m_engine, [e = m_engine.data(), text] { e->say(text); }, Qt::QueuedConnection);
    }
    void stop() override
    {
        if (!m_engine)
            return;
        QMetaObject::invokeMethod(m_engine, [e = m_engine.data()] { e->stop(); }, Qt::QueuedConnection);
    }
    bool speaking() const override { return m_speaking; }
    void prepare() override
    {
        if (!m_present || m_engine)
            return;
        engine();
        QMetaObject::invokeMethod(m_engine, [e = m_engine.data()] { e->prepare(); }, Qt::QueuedConnection);
    }

private:
    void engine()
    {
        if (m_engine)
            return;
        m_thread = new QThread(this);
        m_thread->setObjectName(QStringLiteral("speech"));
        m_engine = new Engine;
        m_engine->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
        // the engine's thread ends with the program's event loop, before anything it uses is unloaded
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            m_thread->quit();
            m_thread->wait(2000);
        });
        connect(m_engine, &Engine::failed, this, [this](const QString &why) {
            m_watchdog.stop();
            if (!m_present)
                return; // given up already
            m_present = false;
            m_speaking = false;
            emit lost(why);
        });
        connect(m_engine, &Engine::speaking, this, [this](bool on) {
            m_watchdog.stop();
            m_answered = true; // the engine answers: its own state says the rest
            if (!m_present)
                return;
            m_speaking = on;
            emit speakingChanged(on);
        });
        m_thread->start();
    }

    bool m_present = false;
    bool m_speaking = false;
    bool m_answered = false; // the engine has spoken once
    QTimer m_watchdog;
    QThread *m_thread = nullptr;
    // Becomes null by itself when the engine is deleted at its thread's end.
    QPointer<Engine> m_engine;
};

// Returns a reference to the pointer, so that setVoice() can assign to it. Null means the system's
// voice.
Voice *&testVoice()
{
    static Voice *v = nullptr;
    return v;
}

} // namespace

Voice &voice()
{
    // Tested on each call and before SystemVoice is made, so a test voice set early keeps the
    // system's from being created. setVoice(nullptr) goes back to the system's.
    if (testVoice())
        return *testVoice();
    static SystemVoice *system = new SystemVoice; // lives to the end; its thread stops with the program
    return *system;
}

// Stores only the pointer: the object must live until another one is set.
void setVoice(Voice *v)
{
    testVoice() = v;
}

void setVoiceWaitLimit(int ms)
{
    waitLimit() = qMax(1, ms);
}

namespace {

// The index is the number itself, 0 to 12, which is the range cardinal() tests.
const char *const kCardinal[] = {"ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять", "десять",
                                 "одиннадцать", "двенадцать"};

// the endings a figure takes ("1-я", "3-го"), each with its form below
const char *const kEndings[] = {"я", "й", "е", "го", "му", "м", "ю", "х", "ми", "ой", "ей"};
// each ordinal from 1 to 12 in the forms its figure's endings stand for, in the order of kEndings
const char *const kOrdinals[12][11] = {
    {"первая", "первый", "первое", "первого", "первому", "первом", "первую", "первых", "первыми", "первой", "первой"},
    {"вторая", "второй", "второе", "второго", "второму", "втором", "вторую", "вторых", "вторыми", "второй", "второй"},
    {"третья", "третий", "третье", "третьего", "третьему", "третьем", "третью", "третьих", "третьими", "третьей", "третьей"},
    {"четвёртая", "четвёртый", "четвёртое", "четвёртого", "четвёртому", "четвёртом", "четвёртую", "четвёртых", "четвёртыми", "четвёртой", "четвёртой"},
    {"пятая", "пятый", "пятое", "пятого", "пятому", "пятом", "пятую", "пятых", "пятыми", "пятой", "пятой"},
    {"шестая", "шестой", "шестое", "шестого", "шестому", "шестом", "шестую", "шестых", "шестыми", "шестой", "шестой"},
    {"седьмая", "седьмой", "седьмое", "седьмого", "седьмому", "седьмом", "седьмую", "седьмых", "седьмыми", "седьмой", "седьмой"},
    {"восьмая", "восьмой", "восьмое", "восьмого", "восьмому", "восьмом", "восьмую", "восьмых", "восьмыми", "восьмой", "восьмой"},
    {"девятая", "девятый", "девятое", "девятого", "девятому", "девятом", "девятую", "девятых", "девятыми", "девятой", "девятой"},
    {"десятая", "десятый", "десятое", "десятого", "десятому", "десятом", "десятую", "десятых", "десятыми", "десятой", "десятой"},
    {"одиннадцатая", "одиннадцатый", "одиннадцатое", "одиннадцатого", "одиннадцатому", "одиннадцатом", "одиннадцатую", "одиннадцатых", "одиннадцатыми", "одиннадцатой", "одиннадцатой"},
    {"двенадцатая", "двенадцатый", "двенадцатое", "двенадцатого", "двенадцатому", "двенадцатом", "двенадцатую", "двенадцатых", "двенадцатыми", "двенадцатой", "двенадцатой"},
};

// 13..19 and the tens, masculine; their other forms take the endings of
// "пятый" ("двадцатая") or, for "сороковой", of "второй"
const char *const kTeens[] = {"тринадцатый", "четырнадцатый", "пятнадцатый", "шестнадцатый", "семнадцатый", "восемнадцатый", "девятнадцатый"};
const char *const kTens[] = {"десятый", "двадцатый", "тридцатый", "сороковой", "пятидесятый", "шестидесятый", "семидесятый", "восьмидесятый", "девяностый"};
const char *const kTensWords[] = {"десять", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};

// a masculine ordinal in the form of ending e
QString ordinalForm(const char *masculine, int e)
{
    const QString m = QString::fromUtf8(masculine);
    const bool stressed = m.endsWith(QStringLiteral("ой"));
    const QString model = QString::fromUtf8(kOrdinals[stressed ? 1 : 4][e]); // "второй", "пятый" in that form
    return m.chopped(2) + model.mid(stressed ? 4 : 3);
}

int endingIndex(const QString &ending)
{
    for (int i = 0; i < int(std::size(kEndings)); ++i)
        if (ending == QString::fromUtf8(kEndings[i]))
            return i;
    return -1;
}

// "1" + "я" → "первая", "28" + "е" → "двадцать восьмое", "40" + "й" →
// "сороковой"; empty beyond 100 or when the ending is not one we know
QString ordinal(int n, const QString &ending)
{
    const int e = endingIndex(ending);
    if (e < 0 || n < 1 || n > 100)
        return {};
    if (n <= 12)
        return QString::fromUtf8(kOrdinals[n - 1][e]);
    if (n < 20)
        return ordinalForm(kTeens[n - 13], e);
    if (n == 100)
        return ordinalForm("сотый", e);
    const int tens = n / 10, unit = n % 10;
    if (unit == 0)
        return ordinalForm(kTens[tens - 1], e);
    return QString::fromUtf8(kTensWords[tens - 1]) + QLatin1Char(' ') + QString::fromUtf8(kOrdinals[unit - 1][e]);
}

// "1 градус", "3 градуса", "45 градусов"
QString degrees(const QString &digits)
{
    const qint64 n = digits.toLongLong();
    const int last = int(n % 10), lastTwo = int(n % 100);
    const char *word = last == 1 && lastTwo != 11 ? "градус"
        : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? "градуса" : "градусов";
    return digits + QLatin1Char(' ') + QString::fromUtf8(word);
}

// every match of re in s replaced by what make gives for it
template<typename F>
QString replaced(const QString &s, const QRegularExpression &re, F make)
{
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last) + make(m);
        last = m.capturedEnd();
    }
    return out + s.mid(last);
}

QString cardinal(const QString &digits)
{
    // "7" becomes "семь", while "15" comes back as figures.
    const int n = digits.toInt();
    return n >= 0 && n <= 12 ? QString::fromUtf8(kCardinal[n]) : digits;
}

} // namespace

QString speechText(const QString &text)
{
    QString s = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // sizes and products: "5 x 5" (a Latin or a Russian x) is a size, "6 × 7" a product
    static const QRegularExpression size(QStringLiteral("(\\d+)\\s*[xх]\\s*(\\d+)"));
    static const QRegularExpression product(QStringLiteral("(\\d+)\\s*×\\s*(\\d+)"));
    for (const auto &[re, word] : {std::pair{&size, "на"}, std::pair{&product, "умножить на"}})
        s = replaced(s, *re, [word = word](const QRegularExpressionMatch &m) {
            return cardinal(m.captured(1)) + QLatin1Char(' ') + QString::fromUtf8(word) + QLatin1Char(' ') + cardinal(m.captured(2));
        });
    // arithmetic between figures: the voice's own reading of the signs drops or
    // garbles them ("3 + 4" heard as "три четыре"), so they are said in words
    static const QRegularExpression plus(QStringLiteral("(\\d)\\s*\\+\\s*(?=\\d)"));
    static const QRegularExpression minus(QStringLiteral("(\\d)(?:\\s+[-–]\\s+|\\s*−\\s*)(?=\\d)"));
    static const QRegularExpression divided(QStringLiteral("(\\d)\\s*[:÷]\\s+(?=\\d)"));
    static const QRegularExpression equals(QStringLiteral("(?<=\\d)\\s*=\\s*"));
    s = replaced(s, plus, [](const QRegularExpressionMatch &m) { return m.captured(1) + QStringLiteral(" плюс "); });
    s = replaced(s, minus, [](const QRegularExpressionMatch &m) { return m.captured(1) + QStringLiteral(" минус "); });
    s = replaced(s, divided, [](const QRegularExpressionMatch &m) { return m.captured(1) + QStringLiteral(" разделить на "); });
    s = replaced(s, equals, [](const QRegularExpressionMatch &) { return QStringLiteral(" равно "); });
    // degrees: "45°" is "45 градусов"
    static const QRegularExpression degree(QStringLiteral("(\\d+)\\s*°"));
    s = replaced(s, degree, [](const QRegularExpressionMatch &m) { return degrees(m.captured(1)); });
    // ordinals written with figures: "1-я", "2-й", "3-го", "5-м", "28-е"
    static const QRegularExpression ordinalRe(QStringLiteral("\\b(\\d{1,3})-(ми|ей|ой|го|му|я|й|е|м|ю|х)\\b"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    s = replaced(s, ordinalRe, [](const QRegularExpressionMatch &m) {
        const QString word = ordinal(m.captured(1).toInt(), m.captured(2));
        return word.isEmpty() ? m.captured(0) : word;
    });
    // the grid's signs, as a hint names them
    s.replace(QStringLiteral("«+»"), QStringLiteral("плюс"));
    s.replace(QStringLiteral("«-»"), QStringLiteral("минус"));
    s.replace(QStringLiteral("№"), QStringLiteral("номер"));
    // a line break is a pause: a line without its own mark ends with one
    QStringList lines;
    for (QString line : s.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!QStringLiteral(".!?:;,…").contains(line.back()))
            line += QLatin1Char('.');
        lines << line;
    }
    return lines.join(QLatin1Char(' '));
}

QStringList variantsSpoken(const QStringList &variants)
{
    static const char *const names[] = {"Первый", "Второй", "Третий", "Четвёртый", "Пятый", "Шестой", "Седьмой", "Восьмой"};
    QStringList out;
    // The names cover indexes 0 to 7. From the ninth variant on, the label has a figure: "Вариант
    // 9: ".
    for (int i = 0; i < variants.size(); ++i)
        out << (i < 8 ? QString::fromUtf8(names[i]) + QStringLiteral(" вариант: ") : QStringLiteral("Вариант %1: ").arg(i + 1)) + variants[i];
    return out;
}

} // namespace toolkit

#include "speech.moc"
