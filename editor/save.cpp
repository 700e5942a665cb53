// SPDX-License-Identifier: GPL-3.0-or-later
// "Добавить вопрос": the inputs as a draft, stored whole or not at all.
#include "tform6.h"

#include "bank/cluetable.h"
#include "bank/questions.h"
#include "bank/store.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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
    d.hint = HintEdit->toPlainText();
    d.explanation = ExplanationEdit->toPlainText();
    return d;
}

std::optional<game::Question> TForm6::composed(Mode m)
{
    Memo2->clear();
    const editing::Draft d = draft(m);
    // a number box without a whole number: the error box, nothing stored
    if (const auto problem = d.problem()) {
        say(*problem);
        return std::nullopt;
    }
    std::optional<game::Question> q = d.question();
    // the clues go with the puzzle only while they still describe it: a
    // heading or a mark changed since, and they are left behind
    if (q && !m_clues.isEmpty()) {
        q->clues = m_clues;
        if (!bank::cluesFit(*q))
            q->clues = {};
    }
    return q;
}

bool TForm6::write(int level, const std::function<void(bank::BankTables &)> &work, const QString &failed, Afterwards after)
{
    bank::BankTables &bank = data.bank(level);
    if (bank.connection().replaced()) {
        // another teacher rebuilt the bank meanwhile: the new file is the bank now
        try {
            bank.open(bank.connection().path());
        } catch (const toolkit::Error &e) {
            say(failed + e.text());
            return false;
        }
        if (after == Afterwards::ReopenTables) {
            // a correction names its question by a number read from the old file
            if (QuestionsPanel->isVisible())
                fillQuestionList();
            say(failed + QStringLiteral("файл банка заменён новым (банк собран заново), пока редактор был открыт; вопросы прочитаны заново "
                                        "из нового файла. Проверьте вопрос и нажмите ещё раз."));
            return false;
        }
    }
    bool begun = false;
    try {
        bank.connection().begin();
        begun = true;
        bank.connection().requireUniqueNumbers();
        work(bank);
        bank.connection().commit();
    } catch (const toolkit::Error &e) {
        // the bank stays as it was; the memo says why
        if (begun)
            bank.connection().rollback();
        say(failed + e.text());
        return false;
    }
    if (after == Afterwards::ReopenTables) // the tables see the bank as it is now
        toolkit::dispatch(this, [this] { data.activate(toolkit::Services::get().banksFolder()); });
    return true;
}

void TForm6::BitBtn2Click()
{
    const Mode m = mode();
    if (m == Mode::None)
        return;
    const std::optional<game::Question> q = composed(m);
    if (!q || !write(editing::levelOf(m), [&](bank::BankTables &b) { bank::appendQuestion(b, *q); }, QStringLiteral("Вопрос не добавлен: "),
                     Afterwards::KeepTables))
        return;
    say(m == Mode::Level1 ? QStringLiteral("Вопрос был успешно добавлен!") : QStringLiteral("Вопрос успешно добавлен!"));
    BitBtn2->setEnabled(false); // until an input changes
}
