// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform6.h"

#include "game/limits.h"

#include "screen/picture.h"

#include "toolkit/dialogs.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using toolkit::handle;

namespace {

// Placeholder that setUpGrid writes into the heading cells of a grid.
const QString kHeading = QStringLiteral("Имя поля");
// Kept as a constant because BitBtn10Click compares the status memo with this exact text to decide
// whether the message is out of date.
const QString kBadSize = editing::badSizeMessage();

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return look::caption(parent, QString::fromLatin1(name), text);
}

// Makes a one-line input. The font is set here, so a box made without this helper would not get
// the screen font the others have.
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

// No control exists when this returns: the pointers stay null until createControls runs, so code
// that may run earlier has to ask isBuilt() first, as unsavedDraft does.
TForm6::TForm6(QWidget *parent) : Screen(QStringLiteral("Form6"), QStringLiteral("N7"), parent, true), data({1, 2, 3, 4})
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    setBackground(&builtinPicture);
    // The built-in picture is already in place at this point. checkBackground replaces it only
    // when checkPicture returns normally, so the screen has a background either way.
    toolkit::dispatch(this, [this] { checkBackground(); });
    toolkit::addQuitGuard(this, [this] { return unsavedDraft(); });
}

// Uses the enabled state of BitBtn2 as the "changed since stored" mark: inputsChanged switches it
// on.
QString TForm6::unsavedDraft() const
{
    // The order of the two tests matters: BitBtn2 is null until the controls are built.
    if (!isBuilt() || !BitBtn2->isEnabled())
        return {}; // never shown, or stored since the last change
    // Question text, a variant or a typed answer counts as a draft, and blanks alone do not. With
    // just "30" typed into Edit2 the button is enabled, yet the result is empty and nothing is
    // asked.
    const bool typed = !Memo1->toPlainText().trimmed().isEmpty() || RadioGroup1->count() > 0 || !Edit5->text().trimmed().isEmpty();
    if (!typed)
        return {};
    // Zero in m_editing means no stored question is open, so it also chooses between the two
    // messages.
    return m_editing ? QStringLiteral("Изменения вопроса № %1 в редакторе не сохранены. Выйти без сохранения?").arg(m_editing)
                     : QStringLiteral("В редакторе вопросов набран вопрос, который не добавлен в банк. Выйти без сохранения?");
}

// Builds the widgets first, gives them their starting values, and connects the signals after that.
// Connected earlier, filling the level box would select its first item and run ComboBox1Change
// while most pointers are still null.
void TForm6::createControls()
{
    QWidget *c = client();

    Label1 = label(c, "Label1", QStringLiteral("Выберите уровень:"));
    ComboBox1 = look::named(new QComboBox(c), QStringLiteral("ComboBox1"), QStringLiteral("Уровень вопроса"));
    // The box is editable, so mode() may read text that is not in the list. NoInsert keeps such
    // text from being added to the list when Enter is pressed.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(editing::levelTexts());
    Label9 = label(c, "Label9", QStringLiteral("Выберите тип ответа на вопрос:"));
    ComboBox2 = look::named(new QComboBox(c), QStringLiteral("ComboBox2"), QStringLiteral("Тип ответа"));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->addItems(editing::kindTexts());
    Label1->setBuddy(ComboBox1);
    Label9->setBuddy(ComboBox2);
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
    // Same starting size as clearInputs and BitBtn3Click restore; change the three together.
    Edit4->setText(QStringLiteral("4"));
    BitBtn10 = look::named(new QPushButton(look::icon(QStyle::SP_BrowserReload), QStringLiteral("Принять"), c),
                           QStringLiteral("BitBtn10"), QStringLiteral("Принять размер таблицы"));
    InventButton = look::named(new QPushButton(look::icon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Придумать задачу"), c),
                               QStringLiteral("InventButton"), QStringLiteral("Придумать задачу"));
    InventButton->setToolTip(QStringLiteral("Новая задача с таблицей того размера, что указан ниже; её можно изменить перед добавлением"));
    InventButton->hide();
    StringGrid1 = look::named(new LogicGrid(LogicGrid::Use::Editor, c), QStringLiteral("StringGrid1"), QStringLiteral("Первая таблица"));
    // b[i] is taken as the button of the i-th name in this list. firstGridButtons() repeats the
    // same order, so a change here has to be made there and in the assignments below.
    auto b = makeGridButtons(c, StringGrid1, {"BitBtn9", "BitBtn6", "BitBtn5", "BitBtn4", "BitBtn7", "BitBtn8"}, GridCaptions::Plain);
    BitBtn9 = b[0], BitBtn6 = b[1], BitBtn5 = b[2], BitBtn4 = b[3], BitBtn7 = b[4], BitBtn8 = b[5];
    StringGrid2 = look::named(new LogicGrid(LogicGrid::Use::Editor, c), QStringLiteral("StringGrid2"), QStringLiteral("Вторая таблица"));
    // The variable b is reused for the second grid, so the first grid's buttons must have been
    // assigned before this line.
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
    HintLabel = label(c, "HintLabel", QStringLiteral("Подсказка:"));
    HintEdit = memo(c, "HintEdit", QStringLiteral("Подсказка"));
    HintEdit->setToolTip(QStringLiteral("Первый шаг к ответу или вопрос, который на него наводит; можно оставить пустым"));
    ExplanationLabel = label(c, "ExplanationLabel", QStringLiteral("Пояснение:"));
    ExplanationEdit = memo(c, "ExplanationEdit", QStringLiteral("Пояснение"));
    ExplanationEdit->setToolTip(QStringLiteral("Как прийти к ответу, в нескольких коротких предложениях; можно оставить пустым"));
    for (QPlainTextEdit *e : {HintEdit, ExplanationEdit}) {
        // Tab moves on to the next control instead of putting a tab character into the text.
        e->setTabChangesFocus(true);
        e->hide();
    }
    HintLabel->hide();
    ExplanationLabel->hide();
    Label6 = label(c, "Label6", QStringLiteral("Время для решения:"));
    Edit2 = edit(c, "Edit2", QStringLiteral("Время для решения, секунд"));
    Label7 = label(c, "Label7", QStringLiteral("Очки за правильный ответ:"));
    Edit3 = edit(c, "Edit3", QStringLiteral("Очки за правильный ответ"));
    // Only the first pair spells out its type: the list's type is deduced from it, and the bare
    // braces that follow are converted to it.
    for (auto [caption, box] : {std::pair<QLabel *, QWidget *>{Label2, Memo1}, {Label3, Edit1}, {Label8, Edit4}, {Label10, Edit5}, {Label6, Edit2},
                                {Label7, Edit3}, {HintLabel, HintEdit}, {ExplanationLabel, ExplanationEdit}})
        caption->setBuddy(box);
    BitBtn2 = look::named(new QPushButton(look::icon(QStyle::SP_DialogApplyButton), QStringLiteral("Добавить вопрос"), c),
                          QStringLiteral("BitBtn2"), QStringLiteral("Добавить вопрос"));
    BitBtn3 = look::named(new QPushButton(look::icon(QStyle::SP_BrowserStop), QStringLiteral("Очистить поля"), c),
                          QStringLiteral("BitBtn3"), QStringLiteral("Очистить поля"));
    Label5 = label(c, "Label5", QStringLiteral("Состояние:"));
    Memo2 = memo(c, "Memo2", QStringLiteral("Состояние"));
    Memo2->setReadOnly(true);

    // The signal also comes while text is being typed into the editable box, so ComboBox1Change
    // has to cope with half-typed level names.
    handle(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    handle(ComboBox2, &QComboBox::currentTextChanged, this, [this] { ComboBox2Change(); });
    handle(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Enter in the new variant's box adds it, as «Добавить» does
    handle(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    handle(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    handle(InventButton, &QPushButton::clicked, this, [this] { InventButtonClick(); });
    handle(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    handle(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // after a question is stored, "Добавить вопрос" waits for a change: two clicks never store it twice
    auto changed = [this] { inputsChanged(); };
    // These signals also fire when code changes the text, so clearing or filling a field that
    // alters it enables BitBtn2 too. Edit1 is left out of the lists: its text joins the question
    // only when it becomes a variant, which RadioGroup1 reports.
    for (QPlainTextEdit *e : {Memo1, HintEdit, ExplanationEdit})
        connect(e, &QPlainTextEdit::textChanged, this, changed);
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(RadioGroup1, &toolkit::RadioGroup::changed, this, changed);
    for (LogicGrid *g : {StringGrid1, StringGrid2})
        connect(g->model(), &QAbstractItemModel::dataChanged, this, changed);
    createStoredControls();
    createTaskPanel();
    // Comes last because FormCreate runs ComboBox1Change, which may clear inputs and remake grids
    // and so needs the controls made above.
    toolkit::dispatch(this, [this] { FormCreate(); });
}

namespace {
// A toolkit::Error while loading gives the built-in picture; exceptions of other types pass
// through to the caller.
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
    // The width is 145 unless the screen is higher than 768, where it may grow to fit the text.
    // With a hint of 180, a height of 1080 gives 180 and a height of 768 gives 145.
    ComboBox1->setGeometry(int(t(0.1L)), int(t(0.075L)), screenHeight > 768 ? qMax(145, ComboBox1->sizeHint().width()) : 145,
                           ComboBox1->sizeHint().height());
    const int left = int(t(0.1L));
    // Equal margins on both sides: with left at 80 and a screen width of 800 the memo is 640 wide.
    Memo1->setGeometry(left, int(t(0.13L)), screenWidth - 2 * left, int(t(0.15L)));
    Label2->adjustSize();
    Label2->move(int(t(0.1L)), int(t(0.11L)));
    ComboBox1Change();
}

// The banks are opened before the rights are read, and a question waiting in m_toOpen is shown
// last, when the mode's controls are already in place.
void TForm6::FormActivate()
{
    for (QWidget *w : QWidgetList{BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9, BitBtn10, Edit4, Label8, StringGrid1, InventButton})
        w->hide();
    data.activate(toolkit::Services::get().banksFolder());
    bool all = true;
    // The assignment stands to the left of && so that it runs for each level. With "all &&" in
    // front, the first read-only bank would stop the later entries from being refreshed.
    for (int level = 1; level <= 4; ++level)
        all = (m_mayWrite[level - 1] = data.bank(level).connection().mayWrite()) && all;
    BitBtn10Click();
    // Said after BitBtn10Click, because say() replaces the memo's text and a message about the
    // grid size would otherwise hide this one.
    if (!all)
        say(QStringLiteral("С этой учётной записью банки вопросов можно только читать: вопросы здесь не добавить и не изменить, "
                           "а ответы и решения не показываются."));
    // the controls shown match the mode the level box names, on a return too
    const Mode m = mode();
    if (m != Mode::None && m != Mode::OtherKind)
        showFor(m);
    // The exchange empties m_toOpen before the question is shown, so one request is served once
    // and not again at the next activation.
    if (const auto wanted = std::exchange(m_toOpen, std::nullopt))
        showQuestion(wanted->first, wanted->second);
}

void TForm6::inputsChanged()
{
    BitBtn2->setEnabled(true);
}

TForm6::Mode TForm6::mode() const
{
    return editing::modeOf(ComboBox1->currentText(), ComboBox2->currentText());
}

// The memo holds one message at a time. BitBtn10Click relies on this when it compares the whole
// text with kBadSize.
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
    // Level 0 means the boxes name no level; level 4 is shared by several modes, one for each
    // answer kind.
    const int level = editing::levelOf(m);
    // A level chosen starts from empty inputs, every mode's: nothing typed for
    // another level stays hidden on the form to be stored with this one.
    // Прозорлин's answer kinds share the question, the variants, the points
    // and the marks.
    if (m == Mode::Level1 || m == Mode::Level2 || m == Mode::Level3 || (level == 4 && m_level != 4))
        clearInputs();
    if (level != 0 && level != m_editingLevel)
        stopEditing(); // the stored question open was of another level
    // Keeps the last real level while the box names none. Going from level 4 through unfinished
    // text back to level 4 therefore finds m_level still 4 and does not clear the inputs.
    if (level != 0)
        m_level = level;
    if (m == Mode::Level1 || m == Mode::Level2 || m == Mode::Level3) {
        showFor(m);
        layOut(m);
    } else if (m == Mode::OtherKind) {
        // Neither showFor nor layOut runs for this mode, so apart from the time's caption and box
        // the controls stay as the previous mode left them.
        Label6->hide();
        Edit2->hide();
    } else if (m != Mode::None) {
        showFor(m);
        layOut(m);
    }
    BitBtn10Click();
}

// --- variants ---

bool TForm6::addok(const QString &variant) const
{
    // The comparison is exact: "Да" and "да" are two variants, and so are "5" and "5 ".
    return !RadioGroup1->items().contains(variant);
}

void TForm6::BitBtn1Click()
{
    // Tested before adding, so the eighth variant is still accepted and the ninth is refused.
    if (RadioGroup1->count() >= 8) {
        say(QStringLiteral("Был достигнут предел возможных вариантов ответов!"));
        return;
    }
    if (Edit1->text().trimmed().isEmpty()) {
        say(QStringLiteral("Поле для ввода варианта ответа пустое!"));
        return;
    }
    if (!addok(Edit1->text())) {
        say(QStringLiteral("Такой вариант ответа уже присутствует!"));
        return;
    }
    // The marked right answer is read before the item goes in and set again afterwards, so adding
    // a variant does not change the choice.
    const int chosen = RadioGroup1->itemIndex();
    RadioGroup1->addItem(Edit1->text());
    RadioGroup1->setItemIndex(chosen);
    // Reached only after a successful addition; a refused text stays in the box to be corrected.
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
    // Both limits are themselves valid sizes. On a refusal the memo is already filled, so callers
    // just stop when they get 0.
    if (n < game::limits::leastGrid || n > game::limits::mostGrid) {
        say(kBadSize);
        return 0;
    }
    return n;
}

// Row 0 and column 0 hold the headings and the corner cell is not written. For n = 4 that makes
// eight headings, around answer cells numbered 1 to 4 each way.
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
    // Done before the early returns, so the clues go even when the level has no grid or the size
    // is wrong. Code that fills the grids with a puzzle has to set m_clues after calling this.
    m_clues = {}; // grids made anew: no puzzle's clues
    const int level = editing::levelOf(mode());
    if (level < 2)
        return;
    const int n = gridSize();
    if (n == 0)
        return;
    // Level 2 alone asks for empty answers; the grids of levels 3 and 4 are shaped without that
    // flag.
    setUpGrid(StringGrid1, n, level == 2);
    if (level == 3) {
        const int m = gridSize();
        if (m == 0)
            return;
        setUpGrid(StringGrid2, m, false);
    }
    // Removes just the size message; another message in the memo stays.
    if (Memo2->toPlainText() == kBadSize)
        Memo2->clear(); // the size is good now
}

void TForm6::clearInputs()
{
    Memo1->clear();
    RadioGroup1->clear();
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit5})
        e->clear();
    Edit4->setText(QStringLiteral("4"));
    StringGrid1->clearAll();
    StringGrid2->clearAll();
    HintEdit->clear();
    ExplanationEdit->clear();
    // Must follow the reset of Edit4, whose text gives the new size: the grids come back as 4 by
    // 4, shaped for the mode the boxes name now.
    BitBtn10Click();
}

// Clears the inputs that the current level uses, unlike clearInputs, which empties those of the
// other modes too. When the boxes name no level, just the editing of a stored question ends.
void TForm6::BitBtn3Click()
{
    // Comes first, so that the emptied form no longer counts as the stored question that was open.
    stopEditing();
    const int level = editing::levelOf(mode());
    if (level == 1 || level == 4) {
        HintEdit->clear();
        ExplanationEdit->clear();
    }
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
        // The answer kinds of level 4 share these inputs, so variants, grid and typed answer are
        // cleared together, whichever kind is chosen.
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
