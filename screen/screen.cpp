// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen.h"
#include "forms.h"

#include "toolkit/activation.h"
#include "toolkit/dialogs.h"
#include "toolkit/dispatch.h"
#include "toolkit/services.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QWindow>

Screen *Form1 = nullptr;
Screen *Form2 = nullptr;
Screen *Form3 = nullptr;
Screen *Form4 = nullptr;
Screen *Form5 = nullptr;
QWidget *AboutBox = nullptr;
Screen *Form6 = nullptr;
Screen *Form7 = nullptr;
Screen *Form8 = nullptr;
Screen *Form9 = nullptr;
Screen *Form10 = nullptr;
Screen *Form11 = nullptr;

namespace look {
QColor infoBk() { return QColor(0xFF, 0xFF, 0xE1); }
QColor maroon() { return QColor(0x80, 0x00, 0x00); }
QFont screenFont(bool bold)
{
    // Asked for by name only where it is installed: a family the font
    // database lacks costs a search through every font on the computer for
    // its fallbacks, and ends at the same sans-serif face as "DejaVu Sans".
    static const QStringList families = [] {
        QStringList list;
        const QString wanted = QStringLiteral("MS Sans Serif");
        if (QFontDatabase::families().contains(wanted, Qt::CaseInsensitive))
            list << wanted;
        return list << QStringLiteral("DejaVu Sans") << QStringLiteral("Sans Serif");
    }();
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(toolkit::scaledPixels(11));
    f.setBold(bold);
    return f;
}
void setMaroon(QPalette &pal, std::initializer_list<QPalette::ColorRole> roles)
{
    for (QPalette::ColorRole role : roles)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, role, maroon());
}
QLabel *caption(QWidget *parent, const QString &objectName, const QString &text)
{
    QString spoken = text;
    spoken.remove(QLatin1Char(':'));
    auto *l = named(new QLabel(text, parent), objectName, spoken.simplified());
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QPlainTextEdit *memo(QWidget *parent, const QString &objectName, const QString &spoken)
{
    auto *m = named(new QPlainTextEdit(parent), objectName, spoken);
    m->setFont(screenFont(false));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setTabChangesFocus(true); // Tab moves on; a tab typed into a question is never wanted
    return m;
}

QIcon icon(QStyle::StandardPixmap which)
{
    // emptied when the application ends, while pixmaps may still be freed
    static QHash<int, QIcon> *icons = [] {
        auto *h = new QHash<int, QIcon>;
        qAddPostRoutine([] { icons->clear(); });
        return h;
    }();
    auto it = icons->find(int(which));
    if (it == icons->end())
        it = icons->insert(int(which), QApplication::style()->standardIcon(which));
    return *it;
}

void fitCaptions(const QList<QPushButton *> &buttons)
{
    if (buttons.isEmpty())
        return;
    QWidget *parent = buttons.first()->parentWidget();
    QFont f = parent ? parent->font() : buttons.first()->font();
    auto room = [](QPushButton *b) {
        return b->width() - 12 - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
    };
    // how many times its room the widest caption needs at this size
    auto need = [&](const QFont &font) {
        const QFontMetrics metrics(font);
        qreal most = 0;
        for (QPushButton *b : buttons) {
            const int width = metrics.horizontalAdvance(b->text());
            most = qMax(most, room(b) > 0 ? qreal(width) / room(b) : (width > 0 ? 1e9 : 0.0));
        }
        return most;
    };
    auto fitsAt = [&](int pixels) {
        QFont sized = f;
        sized.setPixelSize(pixels);
        return need(sized) <= 1;
    };
    // A caption grows with the size, so the largest size that fits is found
    // from the proportional guess with a step or two either side: every size
    // measured loads a font of its own.
    const int largest = f.pixelSize(), smallest = 8;
    const qreal first = need(f);
    if (first > 1) {
        if (largest > smallest) {
            int size = qBound(smallest, int(largest / first), largest - 1);
            if (fitsAt(size)) {
                while (size + 1 < largest && fitsAt(size + 1))
                    ++size;
            } else {
                while (size > smallest && !fitsAt(size))
                    --size;
            }
            f.setPixelSize(size);
        }
        if (need(f) > 1 && f.bold())
            f.setBold(false);
    }
    for (QPushButton *b : buttons)
        b->setFont(f);
}

QFont readingFont(int screenHeight, bool bold)
{
    QFont f = screenFont(bold);
    f.setPixelSize(qMax(13, screenHeight * 18 / 768));
    return f;
}
} // namespace look

Screen::Screen(const QString &name, const QString &disabledItem, QWidget *parent, bool boldText)
    : toolkit::Form(name, parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::infoBk());
    setPalette(pal);
    setAutoFillBackground(true);
    // the font before any child exists: given later it would be handed down to each
    setFont(look::screenFont(boldText));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    Image1 = look::named(new QLabel(m_client), QStringLiteral("Image1"), QStringLiteral("Фоновый рисунок"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->lower();
    m_disabledItem = disabledItem;
}

void Screen::build()
{
    if (m_built)
        return;
    m_built = true;
    buildMenu(m_disabledItem);
    createControls();
    placeControls();
}

QAction *Screen::menuItem(const QString &name)
{
    build();
    return m_items.value(name);
}

namespace {

// The picture scaled smoothly to cover size (proportions kept, what overflows
// at the right or bottom cropped), at device pixels. One scaled copy per
// picture, size and pixel ratio serves every screen.
QPixmap coverPicture(const QPixmap &source, QSize size, qreal ratio)
{
    static QHash<QString, QPixmap> &cache = *[] {
        auto *h = new QHash<QString, QPixmap>;
        qAddPostRoutine([] { cache.clear(); });
        return h;
    }();
    const QSize device = (QSizeF(size) * ratio).toSize();
    const QString key = QStringLiteral("%1/%2x%3").arg(source.cacheKey()).arg(device.width()).arg(device.height());
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (cache.size() > 16)
        cache.clear();
    QPixmap scaled = source.scaled(device, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                         .copy(0, 0, device.width(), device.height());
    scaled.setDevicePixelRatio(ratio);
    cache.insert(key, scaled);
    return scaled;
}

} // namespace

bool Screen::picturesAsDrawn()
{
    const QSize screen = toolkit::Services::get().screenSize();
    return screen == QSize(800, 600) || screen == QSize(1024, 768);
}

void Screen::setBackground(const QPixmap &picture)
{
    m_load = nullptr;
    m_picture = picture;
    showBackground();
}

void Screen::setBackground(QPixmap (*load)())
{
    if (isVisible()) {
        setBackground(load());
        return;
    }
    m_load = load;
}

void Screen::showEvent(QShowEvent *event)
{
    if (m_load)
        setBackground(m_load());
    if (!m_iconsSized && toolkit::textScale() > 1) {
        // glyphs on buttons grow with the text on taller screens
        m_iconsSized = true;
        const int side = toolkit::scaledPixels(16);
        for (QPushButton *b : findChildren<QPushButton *>())
            if (!b->icon().isNull())
                b->setIconSize(QSize(side, side));
    }
    toolkit::Form::showEvent(event);
}

void Screen::showBackground()
{
    // On the screens the pictures were drawn for they stand unscaled in the
    // top-left corner; on any other they cover the whole area below the menu.
    if (picturesAsDrawn() || m_picture.isNull() || m_client->width() <= 0 || m_client->height() <= 0) {
        Image1->setPixmap(m_picture);
        return;
    }
    const qreal ratio = windowHandle() ? windowHandle()->devicePixelRatio() : devicePixelRatioF();
    Image1->setPixmap(coverPicture(m_picture, m_client->size(), ratio));
}

void Screen::resizeEvent(QResizeEvent *event)
{
    toolkit::Form::resizeEvent(event);
    Image1->setGeometry(0, 0, m_client->width(), m_client->height());
    if (!picturesAsDrawn())
        showBackground();
}

void Screen::buildMenu(const QString &disabledItem)
{
    MainMenu1 = look::named(new QMenuBar(this), QStringLiteral("MainMenu1"), QStringLiteral("Главное меню"));
    setMenuBar(MainMenu1);
    // one menu on every screen: regular black text, whatever the screen's own font and colours
    MainMenu1->setFont(look::screenFont(false));
    QPalette menuPalette = MainMenu1->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            menuPalette.setColor(group, role, Qt::black);
    MainMenu1->setPalette(menuPalette);

    struct Item {
        const char *name;
        const char *caption;
        void (Screen::*command)();
    };
    auto submenu = [this](const char *name, const char *caption, std::initializer_list<Item> items) {
        QMenu *menu = MainMenu1->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->setAccessibleName(QString::fromUtf8(caption));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        m_items.insert(QString::fromLatin1(name), menu->menuAction());
        for (const Item &item : items) {
            QAction *action = nullptr;
            if (qstrcmp(item.caption, "-") == 0) {
                action = menu->addSeparator(); // a line; a caption would be drawn beside it
            } else {
                action = menu->addAction(QString::fromUtf8(item.caption));
            }
            action->setObjectName(QString::fromLatin1(item.name));
            m_items.insert(QString::fromLatin1(item.name), action);
            if (item.command) {
                auto command = item.command;
                toolkit::handle(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
            }
        }
    };
    submenu("N1", "Игра",
            {{"N11", "Уровень 1", &Screen::N11Click},
             {"N21", "Уровень 2", &Screen::N21Click},
             {"N31", "Уровень 3", &Screen::N31Click},
             {"N2", "Прозорлин", &Screen::N2Click},
             {"N16", "Тренировка", &Screen::N16Click},
             {"N3", "-", nullptr},
             {"N4", "Результаты", &Screen::N4Click},
             {"N13", "-", nullptr},
             {"N14", "Выход", &Screen::N14Click}});
    submenu("N5", "Данные",
            {{"N7", "Заполнение БД", &Screen::N7Click},
             {"N15", "Структура БД", &Screen::N15Click}});
    submenu("N8", "Помощь",
            {{"N9", "Правила работы", &Screen::N9Click},
             {"N10", "Методы решения", &Screen::N10Click},
             {"N12", "-", nullptr},
             {"N6", "О программе", &Screen::N6Click}});
    if (QAction *own = m_items.value(disabledItem))
        own->setEnabled(false);
}

void Screen::go(QWidget *target)
{
    auto *screen = qobject_cast<toolkit::Form *>(target);
    if (!screen)
        return;
    if (!isMainWindow())
        hideScreen();
    screen->showScreen();
}

void Screen::N11Click() { go(Form2); }
void Screen::N21Click() { go(Form3); }
void Screen::N31Click() { go(Form4); }
void Screen::N2Click() { go(Form5); }
void Screen::N16Click() { go(Form11); }
void Screen::N7Click() { go(Form6); }

void Screen::openInEditor(int level, int number)
{
    go(Form6);
    if (Form6 && Form6->isVisible())
        Form6->openQuestion(level, number);
}
void Screen::N15Click() { go(Form9); }
void Screen::N4Click() { go(Form10); }
void Screen::N9Click() { go(Form8); }
void Screen::N10Click() { go(Form7); }

void Screen::N14Click()
{
    if (!toolkit::mayQuit(this))
        return; // something unsaved, and the user stays
    toolkit::quitting();
    if (Form1)
        Form1->close();
    toolkit::Services::get().quit();
}

void Screen::N6Click()
{
    if (!AboutBox)
        return;
    // it floats over this screen: window managers keep it above it
    AboutBox->winId();
    winId();
    if (AboutBox->windowHandle())
        AboutBox->windowHandle()->setTransientParent(windowHandle());
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
    toolkit::Activation::get().activate(AboutBox);
}
