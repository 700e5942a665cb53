#include "tform6.h"

#include "bank/limits.h"

#include "shell/picture.h"

#include "bank/questions.h"
#include "bank/store.h"
#include "bank/generator.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>

using toolkit::handle;

namespace {

const QString kHeading = QStringLiteral("Имя поля");
const QString kBadSize = editing::badSizeMessage();

const int kEditHeight = 21;
const int kButtonHeight = 25;
const int kAcceptHeight = 24;

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return look::caption(parent, QString::fromLatin1(name), text);
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &spoken)
{
    auto *e = look::named(new QLineEdit(parent), QString::fromLatin1(name), spoken);
    e->setFont(look::screenFont(false));
    return e;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &spoken)
{
    return look::memo(parent, QString::fromLatin1(name), spoken);
}

} // namespace

TForm6::TForm6(QWidget *parent) : Screen(QStringLiteral("Form6"), QStringLiteral("N7"), parent, true), data(6)
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    setBackground(&builtinPicture);
    toolkit::dispatch(this, [this] { checkBackground(); });
}

void TForm6::createControls()
{
    QWidget *c = client();

    Label1 = label(c, "Label1", QStringLiteral("Выберите уровень:"));
    ComboBox1 = look::named(new QComboBox(c), QStringLiteral("ComboBox1"), QStringLiteral("Уровень вопроса"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(editing::levelTexts());
    Label9 = label(c, "Label9", QStringLiteral("Выберите тип ответа на вопрос:"));
    ComboBox2 = look::named(new QComboBox(c), QStringLiteral("ComboBox2"), QStringLiteral("Тип ответа"));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->addItems(editing::kindTexts());
    Label2 = label(c, "Label2", QStringLiteral("Вопрос:"));
    Memo1 = memo(c, "Memo1", QStringLiteral("Текст вопроса"));
    Label3 = label(c, "Label3", QStringLiteral("Добавить вариант ответа:"));
    Edit1 = edit(c, "Edit1", QStringLiteral("Новый вариант ответа"));
    BitBtn1 = look::named(new QPushButton(QStringLiteral("Добавить"), c), QStringLiteral("BitBtn1"), QStringLiteral("Добавить вариант"));
    Label4 = label(c, "Label4", QStringLiteral("Выберите правильный вариант ответа:"));
    RadioGroup1 = look::named(new toolkit::RadioGroup(c), QStringLiteral("RadioGroup1"), QStringLiteral("Варианты"));
    RadioGroup1->setTitle(QStringLiteral("Варианты"));
    Label8 = label(c, "Label8", QStringLiteral("Введите количество ячеек таблицы (от 2 до 5):"));
    Edit4 = edit(c, "Edit4", QStringLiteral("Количество ячеек таблицы"));
    Edit4->setText(QStringLiteral("4"));
    BitBtn10 = look::named(new QPushButton(look::icon(QStyle::SP_BrowserReload), QStringLiteral("Принять"), c),
                           QStringLiteral("BitBtn10"), QStringLiteral("Принять размер таблицы"));
    InventButton = look::named(new QPushButton(look::icon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Придумать задачу"), c),
                               QStringLiteral("InventButton"), QStringLiteral("Придумать задачу"));
    InventButton->setToolTip(QStringLiteral("Новая задача с таблицей того размера, что указан ниже; её можно изменить перед добавлением"));
    InventButton->hide();
    StringGrid1 = look::named(new LogicGrid(LogicGrid::Use::Editor, c), QStringLiteral("StringGrid1"), QStringLiteral("Первая таблица"));
    auto b = makeGridButtons(c, StringGrid1, {"BitBtn9", "BitBtn6", "BitBtn5", "BitBtn4", "BitBtn7", "BitBtn8"}, GridCaptions::Plain);
    BitBtn9 = b[0], BitBtn6 = b[1], BitBtn5 = b[2], BitBtn4 = b[3], BitBtn7 = b[4], BitBtn8 = b[5];
    StringGrid2 = look::named(new LogicGrid(LogicGrid::Use::Editor, c), QStringLiteral("StringGrid2"), QStringLiteral("Вторая таблица"));
    b = makeGridButtons(c, StringGrid2, {"BitBtn12", "BitBtn13", "BitBtn14", "BitBtn15", "BitBtn16", "BitBtn11"}, GridCaptions::Plain);
    BitBtn12 = b[0], BitBtn13 = b[1], BitBtn14 = b[2], BitBtn15 = b[3], BitBtn16 = b[4], BitBtn11 = b[5];
    for (LogicGrid *g : {StringGrid1, StringGrid2}) {
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    Label10 = label(c, "Label10", QStringLiteral("Наберите правильный вариант ответа (Первая буква первого слова должна быть заглавной!):"));
    QFont big = look::screenFont(true);
    big.setPixelSize(toolkit::scaledPixels(12));
    Label10->setFont(big);
    Label10->setWordWrap(true);
    Edit5 = edit(c, "Edit5", QStringLiteral("Правильный ответ"));
    Label6 = label(c, "Label6", QStringLiteral("Время для решения:"));
    Edit2 = edit(c, "Edit2", QStringLiteral("Время для решения, секунд"));
    Label7 = label(c, "Label7", QStringLiteral("Очки за правильный ответ:"));
    Edit3 = edit(c, "Edit3", QStringLiteral("Очки за правильный ответ"));
    BitBtn2 = look::named(new QPushButton(look::icon(QStyle::SP_DialogApplyButton), QStringLiteral("Добавить вопрос"), c),
                          QStringLiteral("BitBtn2"), QStringLiteral("Добавить вопрос"));
    BitBtn3 = look::named(new QPushButton(look::icon(QStyle::SP_BrowserStop), QStringLiteral("Очистить поля"), c),
                          QStringLiteral("BitBtn3"), QStringLiteral("Очистить поля"));
    Label5 = label(c, "Label5", QStringLiteral("Состояние:"));
    Memo2 = memo(c, "Memo2", QStringLiteral("Состояние"));
    Memo2->setReadOnly(true);

    handle(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    handle(ComboBox2, &QComboBox::currentTextChanged, this, [this] { ComboBox2Change(); });
    handle(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    handle(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    handle(InventButton, &QPushButton::clicked, this, [this] { InventButtonClick(); });
    handle(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    handle(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    toolkit::dispatch(this, [this] { FormCreate(); });
}

namespace {
QPixmap editorPicture()
{
    try {
        return loadPicture(toolkit::programFile(QStringLiteral("fon.jpg")));
    } catch (const toolkit::Error &) {
        return builtinPicture(); // damaged after the start: the built-in picture
    }
}
} // namespace

void TForm6::checkBackground()
{
    // the file is checked at start and decoded when the editor is first shown
    checkPicture(toolkit::programFile(QStringLiteral("fon.jpg")));
    setBackground(&editorPicture);
}

void TForm6::FormCreate()
{
    readScreenSize(); // once: the editor keeps the size it had when it was first shown
    Label1->adjustSize();
    Label1->move(int(t(0.1L)), int(t(0.05L)));
    ComboBox1->setGeometry(int(t(0.1L)), int(t(0.075L)), 145, ComboBox1->sizeHint().height());
    const int left = int(t(0.1L));
    Memo1->setGeometry(left, int(t(0.13L)), screenWidth - 2 * left, int(t(0.15L)));
    Label2->adjustSize();
    Label2->move(int(t(0.1L)), int(t(0.11L)));
    ComboBox1Change();
}

void TForm6::FormActivate()
{
    for (QWidget *w : QWidgetList{BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9, BitBtn10, Edit4, Label8, StringGrid1, InventButton})
        w->hide();
    data.activate(toolkit::Services::get().banksFolder());
    BitBtn10Click();
}

TForm6::Mode TForm6::mode() const
{
    return editing::modeOf(ComboBox1->currentText(), ComboBox2->currentText());
}

void TForm6::say(const QString &line)
{
    Memo2->clear();
    Memo2->appendPlainText(line);
}

QList<QPushButton *> TForm6::firstGridButtons() const
{
    return {BitBtn9, BitBtn6, BitBtn5, BitBtn4, BitBtn7, BitBtn8};
}

QList<QPushButton *> TForm6::secondGridButtons() const
{
    return {BitBtn12, BitBtn13, BitBtn14, BitBtn15, BitBtn16, BitBtn11};
}

void TForm6::ComboBox1Change()
{
    const Mode m = mode();
    if (m == Mode::Level1 || m == Mode::Level2 || m == Mode::Level3) {
        BitBtn3Click(); // a level's own inputs start empty
        showFor(m);
        layOut(m);
    } else if (m == Mode::OtherKind) {
        Label6->hide();
        Edit2->hide();
    } else if (m != Mode::None) {
        showFor(m);
        layOut(m);
    }
    BitBtn10Click();
}

void TForm6::showFor(Mode m)
{
    const bool variants = m == Mode::Level1 || m == Mode::One;
    const bool grid = m == Mode::Level2 || m == Mode::Level3 || m == Mode::Table;
    const bool fourth = m == Mode::One || m == Mode::Table || m == Mode::Text;
    Label9->setVisible(fourth);
    ComboBox2->setVisible(fourth);
    for (QWidget *w : QWidgetList{Label3, Edit1, BitBtn1, Label4, RadioGroup1})
        w->setVisible(variants);
    for (QWidget *w : QWidgetList{Label8, Edit4, BitBtn10, StringGrid1, InventButton})
        w->setVisible(grid);
    for (QPushButton *w : firstGridButtons())
        w->setVisible(grid);
    StringGrid2->setVisible(m == Mode::Level3);
    for (QPushButton *w : secondGridButtons())
        w->setVisible(m == Mode::Level3);
    Label10->setVisible(m == Mode::Text);
    Edit5->setVisible(m == Mode::Text);
    Label6->setVisible(!fourth);
    Edit2->setVisible(!fourth);
}

void TForm6::layOut(Mode m)
{
    const int L = int(t(0.1L));
    const int memoRight = Memo1->x() + Memo1->width();
    auto at = [](QWidget *w, int x, int y) {
        w->adjustSize();
        w->move(x, y);
    };
    auto box = [](QWidget *w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };

    // the variants: Level 1 and Прозорлин's choice
    auto variantRows = [&] {
        at(Label3, L, int(t(0.01L)) + Memo1->y() + Memo1->height());
        box(Edit1, L, int(t(0.315L)), (Memo1->width() / 4) * 3, kEditHeight);
        const int addLeft = int(t(0.05L)) + Edit1->x() + Edit1->width();
        box(BitBtn1, addLeft, int(t(0.315L)), memoRight - addLeft, Edit1->height());
        at(Label4, L, int(t(0.35L)));
        box(RadioGroup1, L, int(t(0.38L)), Edit1->width(), int(t(0.2L)));
    };
    // the grid size and the first grid: Level 2, Level 3 and Прозорлин's table
    auto sizeRow = [&] {
        at(Label8, L, int(t(0.29L)));
        const int editLeft = int(t(0.05L)) + Label8->x() + Label8->width();
        const int width = (Memo1->width() + Memo1->x() - (Label8->x() + Label8->width() + int(t(0.1L)))) / 2;
        box(Edit4, editLeft, Label8->y(), width, kAcceptHeight);
        // right-aligned to the question box
        box(BitBtn10, memoRight - width, Edit4->y(), width, kAcceptHeight);
    };
    auto oneGrid = [&] {
        sizeRow();
        box(StringGrid1, L, int(t(0.33L)), Memo1->width(), int(t(0.2L)));
        const int sixth = (StringGrid1->width() - int(t(0.05L))) / 6;
        const int gap = int(t(0.016L));
        const int row1 = int(t(0.532L));
        box(BitBtn9, L, row1, sixth, kButtonHeight);
        box(BitBtn6, gap + BitBtn9->x() + BitBtn9->width(), row1, sixth, kButtonHeight);
        box(BitBtn5, gap + BitBtn6->x() + BitBtn6->width(), row1, 2 * sixth, kButtonHeight);
        box(BitBtn4, gap + BitBtn5->x() + BitBtn5->width(), row1, 2 * sixth, kButtonHeight);
        const int halfGrid = (StringGrid1->width() - int(t(0.01L))) / 2;
        box(BitBtn7, L, int(t(0.57L)), halfGrid, kButtonHeight);
        box(BitBtn8, int(t(0.025L)) / 2 + BitBtn7->x() + BitBtn7->width(), int(t(0.57L)), halfGrid, kButtonHeight);
    };
    // time, points and the two buttons in two columns
    auto twoColumns = [&](int half, toolkit::Frac labels, toolkit::Frac edits, toolkit::Frac buttons) {
        at(Label6, L, int(t(labels)));
        box(Edit2, L, int(t(edits)), half, kEditHeight);
        box(BitBtn2, L, int(t(buttons)), half, kButtonHeight);
        const int right = half + int(t(0.15L));
        at(Label7, right, int(t(labels)));
        box(Edit3, right, int(t(edits)), half, kEditHeight);
        box(BitBtn3, right, int(t(buttons)), half, kButtonHeight);
    };
    // points over the width, the two buttons side by side
    auto pointsRow = [&](int half, int width, toolkit::Frac labelTop, toolkit::Frac editTop, toolkit::Frac buttonTop) {
        at(Label7, L, int(t(labelTop)));
        box(Edit3, L, int(t(editTop)), width, kEditHeight);
        box(BitBtn2, L, int(t(buttonTop)), half, kButtonHeight);
        box(BitBtn3, int(t(0.05L)) + BitBtn2->x() + BitBtn2->width(), int(t(buttonTop)), half, kButtonHeight);
    };
    auto status = [&](toolkit::Frac labelTop, toolkit::Frac memoTop) {
        at(Label5, L, int(t(labelTop)));
        box(Memo2, L, int(t(memoTop)), Memo1->width(), int(t(0.11L)));
    };
    const int memoHalf = (Memo1->width() - int(t(0.05L))) / 2;

    switch (m) {
    case Mode::Level1:
        variantRows();
        twoColumns((RadioGroup1->width() - int(t(0.05L))) / 2, 0.59L, 0.62L, 0.66L);
        status(0.72L, 0.75L);
        break;
    case Mode::Level2:
        oneGrid();
        twoColumns(memoHalf, 0.61L, 0.64L, 0.68L);
        status(0.72L, 0.75L);
        break;
    case Mode::Level3: {
        sizeRow();
        const int gw = (Memo1->width() / 16) * 11;
        box(StringGrid1, L, int(t(0.33L)), gw, int(t(0.17L)));
        box(StringGrid2, L, int(t(0.51L)), gw, int(t(0.17L)));
        const int g = Memo1->width() - StringGrid1->width();
        const int w3 = (g - int(t(0.02L))) / 3;
        const int step = int(t(0.046L));
        const int gap = int(t(0.01L));
        // plus, clear cell / minus, clear all / fill with "+" / fill with "-", right of each grid
        auto buttons = [&](LogicGrid *grid, const QList<QPushButton *> &bs) {
            QPushButton *plus = bs[0], *minus = bs[1], *clearCell = bs[2], *clearAll = bs[3], *fillPlus = bs[4], *fillMinus = bs[5];
            const int x = gap + grid->x() + grid->width();
            box(plus, x, grid->y(), w3, kButtonHeight);
            box(clearCell, gap + plus->x() + plus->width(), plus->y(), 2 * w3, kButtonHeight);
            box(minus, x, step + plus->y(), w3, kButtonHeight);
            box(clearAll, gap + minus->x() + minus->width(), step + plus->y(), 2 * w3, kButtonHeight);
            box(fillPlus, x, step + minus->y(), g - gap, kButtonHeight);
            box(fillMinus, x, step + fillPlus->y(), g - gap, kButtonHeight);
        };
        buttons(StringGrid1, firstGridButtons());
        buttons(StringGrid2, secondGridButtons());
        twoColumns(memoHalf, 0.69L, 0.72L, 0.76L);
        status(0.8L, 0.83L);
        break;
    }
    case Mode::One:
    case Mode::Table:
    case Mode::Text:
        at(Label9, int(t(0.35L)), Label1->y());
        ComboBox2->setGeometry(Label9->x(), ComboBox1->y(), 217, ComboBox2->sizeHint().height());
        if (m == Mode::One) {
            variantRows();
            pointsRow((RadioGroup1->width() - int(t(0.05L))) / 2, RadioGroup1->width(), 0.59L, 0.62L, 0.66L);
            status(0.72L, 0.75L);
        } else if (m == Mode::Table) {
            oneGrid();
            pointsRow(memoHalf, Memo1->width(), 0.61L, 0.63L, 0.68L);
            status(0.72L, 0.75L);
        } else {
            Label10->setFixedWidth(Memo1->width());
            Label10->adjustSize();
            Label10->move(L, int(t(0.36L)));
            box(Edit5, L, int(t(0.43L)), Memo1->width(), kEditHeight);
            pointsRow(memoHalf, Memo1->width(), 0.55L, 0.58L, 0.62L);
            status(0.68L, 0.7L);
        }
        break;
    case Mode::None:
    case Mode::OtherKind:
        break;
    }
    look::fitCaptions(firstGridButtons());
    look::fitCaptions(secondGridButtons());
    // in the free space right of the level box: nothing else moves for it
    InventButton->adjustSize();
    InventButton->setGeometry(memoRight - InventButton->width(), ComboBox1->y(), InventButton->width(), ComboBox1->height());
}

// --- variants ---

bool TForm6::addok(const QString &variant) const
{
    return !RadioGroup1->items().contains(variant);
}

void TForm6::BitBtn1Click()
{
    if (RadioGroup1->count() >= 8) {
        say(QStringLiteral("Был достигнут предел возможных вариантов ответов!"));
        return;
    }
    if (Edit1->text().isEmpty()) {
        say(QStringLiteral("Поле для ввода варианта ответа пустое!"));
        return;
    }
    if (!addok(Edit1->text())) {
        say(QStringLiteral("Такой вариант ответа уже присутствует!"));
        return;
    }
    const int chosen = RadioGroup1->itemIndex();
    RadioGroup1->addItem(Edit1->text());
    RadioGroup1->setItemIndex(chosen);
    Edit1->clear();
}

// --- grids ---

int TForm6::gridSize()
{
    if (Edit4->text().isEmpty()) {
        say(kBadSize);
        return 0;
    }
    const int n = editing::numberIn({Edit4->text(), Label8->text()});
    if (n < bank::limits::leastGrid || n > bank::limits::mostGrid) {
        say(kBadSize);
        return 0;
    }
    return n;
}

void TForm6::setUpGrid(LogicGrid *grid, int n, bool emptyAnswers)
{
    grid->shape(n, LogicGrid::SizeRule::Tight, emptyAnswers);
    for (int i = 1; i <= n; ++i) {
        grid->setCell(0, i, kHeading);
        grid->setCell(i, 0, kHeading);
    }
}

void TForm6::BitBtn10Click()
{
    const int level = editing::levelOf(mode());
    if (level < 2)
        return;
    const int n = gridSize();
    if (n == 0)
        return;
    setUpGrid(StringGrid1, n, level == 2);
    if (level == 3) {
        const int m = gridSize();
        if (m == 0)
            return;
        setUpGrid(StringGrid2, m, false);
    }
    if (Memo2->toPlainText() == kBadSize)
        Memo2->clear(); // the size is good now
}

void TForm6::BitBtn3Click()
{
    const int level = editing::levelOf(mode());
    if (level == 1) {
        Memo1->clear();
        RadioGroup1->clear();
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
    } else if (level == 2 || level == 3) {
        Memo1->clear();
        Edit4->setText(QStringLiteral("4"));
        StringGrid1->clearAll();
        if (level == 3)
            StringGrid2->clearAll();
        BitBtn10Click();
        Edit3->clear();
        Edit2->clear();
    } else if (level == 4) {
        Memo1->clear();
        RadioGroup1->clear();
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
        Edit4->setText(QStringLiteral("4"));
        StringGrid1->clearAll();
        BitBtn10Click();
        Edit5->clear();
    }
}

// --- a generated puzzle ---

void TForm6::InventButtonClick()
{
    const Mode m = mode();
    if (!editing::hasGrid(m))
        return;
    const int n = gridSize();
    if (n == 0)
        return;
    if (n < 3) {
        say(QStringLiteral("Придумать задачу можно для таблицы от 3 до 5 клеток."));
        return;
    }
    QFile file(toolkit::programFile(QStringLiteral("themes.json")));
    if (!file.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Нет файла тем %1: придумать задачу нельзя").arg(file.fileName()));
    // each level its own difficulty: Level 2 middling, Level 3 hard, Прозорлин easy
    bank::generator::Request r;
    r.level = editing::levelOf(m);
    r.size = n;
    r.difficulty = r.level == 2 ? bank::deduction::Grade::Medium : r.level == 3 ? bank::deduction::Grade::Hard : bank::deduction::Grade::Easy;
    r.seed = QRandomGenerator::global()->generate();
    const bank::generator::Generated g = bank::generator::generate(QJsonDocument::fromJson(file.readAll()).object(), r).first();

    BitBtn10Click(); // the grids of size n, empty
    QList<QJsonObject> grids;
    if (g.question.contains(QStringLiteral("grid1")))
        grids << g.question[QStringLiteral("grid1")].toObject() << g.question[QStringLiteral("grid2")].toObject();
    else
        grids << g.question;
    LogicGrid *targets[] = {StringGrid1, StringGrid2};
    for (int k = 0; k < grids.size(); ++k) {
        LogicGrid *grid = targets[k];
        const QJsonArray columns = grids[k][QStringLiteral("columns")].toArray(), rows = grids[k][QStringLiteral("rows")].toArray(),
                         solution = grids[k][QStringLiteral("solution")].toArray();
        for (int i = 1; i <= n; ++i) {
            grid->setCell(i, 0, columns[i - 1].toString());
            grid->setCell(0, i, rows[i - 1].toString());
            for (int r2 = 1; r2 <= n; ++r2)
                grid->setCell(i, r2, solution[i - 1].toInt() == r2 ? QStringLiteral("+") : QStringLiteral("-"));
        }
    }
    Memo1->setPlainText(g.story.join(QLatin1Char('\n')));
    Edit3->setText(QString::number(g.question[QStringLiteral("och")].toInt()));
    if (g.question.contains(QStringLiteral("vrem")))
        Edit2->setText(QString::number(g.question[QStringLiteral("vrem")].toInt()));
    say(QStringLiteral("Задача придумана (%1). Проверьте её и нажмите «Добавить вопрос».").arg(bank::deduction::gradeName(g.reasoning.grade)));
}

// --- saving ---

editing::Draft TForm6::draft(Mode m) const
{
    auto gridInput = [](const LogicGrid *grid) {
        editing::GridInput g;
        g.size = grid->size();
        for (int c = 0; c <= g.size; ++c) {
            QStringList column;
            for (int r = 0; r <= g.size; ++r)
                column << grid->cell(c, r);
            g.cells << column;
        }
        return g;
    };
    editing::Draft d;
    d.mode = m;
    d.text = Memo1->toPlainText();
    d.variants = RadioGroup1->items();
    d.chosen = RadioGroup1->itemIndex();
    d.size = {Edit4->text(), Label8->text()};
    d.time = {Edit2->text(), Label6->text()};
    d.points = {Edit3->text(), Label7->text()};
    d.grid1 = gridInput(StringGrid1);
    d.grid2 = gridInput(StringGrid2);
    d.typed = Edit5->text();
    return d;
}

void TForm6::BitBtn2Click()
{
    const Mode m = mode();
    if (m == Mode::None)
        return;
    Memo2->clear();
    const editing::Draft d = draft(m);
    // a number box without a whole number: the error box, nothing stored
    if (const auto problem = d.problem())
        return say(*problem);
    const bank::Question q = d.question();
    bank::BankTables &bank = data.bank(editing::levelOf(m));
    bool begun = false;
    try {
        bank.connection().begin();
        begun = true;
        bank.connection().requireUniqueNumbers();
        bank::appendQuestion(bank, q);
        bank.connection().commit();
    } catch (const toolkit::Error &e) {
        // the bank stays as it was; the memo says why
        if (begun)
            bank.connection().rollback();
        return say(QStringLiteral("Вопрос не добавлен: ") + e.text());
    }
    say(m == Mode::Level1 ? QStringLiteral("Вопрос был успешно добавлен!") : QStringLiteral("Вопрос успешно добавлен!"));
}
