// SPDX-License-Identifier: GPL-3.0-or-later
#include "endpanel.h"
#include "textcard.h"

#include "screen/screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace levels {

// Builds the panel that closes a game and the review of its mistakes, both children of the
// screen's client widget, and switches between them. The screen calls fill first, sets the panel's
// geometry from its new size, then calls present. openReview hides the panel and puts the review
// over a given area; closeReview goes back through present, so the figures stand as fill left
// them.
EndPanel::EndPanel(QWidget *client)
{
    panel = look::named(new QFrame(client), QStringLiteral("EndPanel"), QStringLiteral("Игра окончена"));
    panel->setFrameStyle(QFrame::Box | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    QPalette card = panel->palette();
    card.setColor(QPalette::Window, look::infoBk());
    // A palette is a value: the changed copy has to be set back, and the frame paints it because
    // autoFillBackground is on.
    panel->setPalette(card);
    title = look::caption(panel, QStringLiteral("EndTitle"), QStringLiteral("Игра окончена"));
    title->setAlignment(Qt::AlignCenter);
    figures = look::caption(panel, QStringLiteral("EndFigures"), QString());
    figures->setAccessibleName(QStringLiteral("Итог игры"));
    figures->setWordWrap(true);
    againButton = look::named(new QPushButton(look::icon(QStyle::SP_BrowserReload), QStringLiteral("Играть ещё"), panel),
                              QStringLiteral("AgainButton"), QStringLiteral("Играть ещё"));
    menuButton = look::named(new QPushButton(look::icon(QStyle::SP_ArrowBack), QStringLiteral("В меню"), panel),
                             QStringLiteral("MenuButton"), QStringLiteral("В меню"));
    reviewButton = look::named(new QPushButton(look::icon(QStyle::SP_FileDialogContentsView), QStringLiteral("Разбор ошибок"), panel),
                               QStringLiteral("ReviewButton"), QStringLiteral("Разбор ошибок"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(title);
    panelLayout->addWidget(figures);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reviewButton);
    buttons->addWidget(againButton);
    buttons->addWidget(menuButton);
    panelLayout->addLayout(buttons);
    panel->hide();
    reviewPanel = textCard(client, "ReviewPanel", QStringLiteral("Разбор ошибок"), &reviewText, "ReviewText", QStringLiteral("Разбор ошибок"),
                           &reviewCloseButton, QStyle::SP_ArrowBack, QStringLiteral("Закрыть"), "ReviewCloseButton",
                           QStringLiteral("Закрыть разбор ошибок"));
}

void EndPanel::fill(const game::GameSummary &s, const QString &lastVerdict, bool mistakes, const QFont &reading, int buttonHeight)
{
    const qint64 answered = s.right + s.wrong;
    // Strictly more than half of the questions asked: 6 right of 10 gives 12 > 10 and the
    // congratulation, 5 of 10 does not. Skipped and timed-out questions count against the child
    // here.
    const bool mostlyRight = s.asked > 0 && 2 * s.right > s.asked;
    title->setText(mostlyRight ? QStringLiteral("Поздравляем! Игра окончена.") : QStringLiteral("Игра окончена."));
    QStringList lines{
        QStringLiteral("Правильных ответов: %1").arg(s.right),
        QStringLiteral("Неправильных ответов: %1").arg(s.wrong),
        QStringLiteral("Пропущено: %1").arg(s.skipped),
        QStringLiteral("Время вышло: %1").arg(s.timedOut),
        QStringLiteral("Очки: %1").arg(s.score),
    };
    // Index 4 is the place just before the score. This has to come before the verdict is prepended
    // below, which moves every line down by one.
    if (s.hints > 0)
        lines.insert(4, QStringLiteral("Подсказок: %1").arg(s.hints));
    // Questions were asked but each was skipped or timed out.
    if (answered == 0 && s.asked > 0)
        lines << QStringLiteral("Попробуй ответить хотя бы на один вопрос!");
    if (!lastVerdict.isEmpty())
        lines.prepend(QStringLiteral("Последний ответ: %1.").arg(lastVerdict));
    figures->setText(lines.join(QLatin1Char('\n')));
    figures->setAccessibleName(figures->text()); // the screen reader reads the figures
    reviewButton->setVisible(mistakes);
    figures->setFont(reading);
    QFont bold = reading;
    bold.setBold(true);
    title->setFont(bold);
    for (QPushButton *b : {reviewButton, againButton, menuButton}) {
        b->setFont(bold);
        b->setMinimumHeight(buttonHeight);
    }
}

void EndPanel::present()
{
    panel->show();
    // Raised above its sibling widgets, since the panel may lie over other controls of the screen.
    panel->raise();
    againButton->setFocus();
}

void EndPanel::openReview(const QList<std::pair<int, QString>> &missed, const QFont &font, const QRect &area)
{
    // each under the number it had in the game, not its place among the mistakes
    QStringList text;
    // The told text goes in with the last arg(), so a "%1" inside it is left as it is.
    for (const auto &[asked, told] : missed)
        text << QStringLiteral("Вопрос %1:\n%2").arg(asked).arg(told);
    reviewText->setFont(font);
    reviewText->setPlainText(text.join(QStringLiteral("\n\n")));
    reviewPanel->setGeometry(area);
    panel->hide();
    reviewPanel->show();
    reviewPanel->raise();
    reviewCloseButton->setFocus();
}

void EndPanel::closeReview()
{
    // The panel still has the geometry the screen gave it, so showing it again is enough.
    reviewPanel->hide();
    present();
}

void EndPanel::hide()
{
    panel->hide();
    reviewPanel->hide();
}

} // namespace levels
