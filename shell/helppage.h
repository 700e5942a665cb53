// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/screen.h"

class QToolButton;
namespace toolkit { class RichView; }

// A help page: one rich-text document, full screen, reloaded and laid out on
// every activation.
class HelpPage : public Screen {
    Q_OBJECT
public:
    HelpPage(const QString &name, const QString &document, const QString &disabledItem,
             QWidget *parent = nullptr);

    void FormActivate() override;

    toolkit::RichView *RichEdit1 = nullptr; // the document viewer
    // «Читать вслух»: the document read aloud; again, or leaving the page, stops it
    QToolButton *SpeakButton = nullptr;
    void SpeakClick();
    QString document() const { return m_document; }

protected:
    void createControls() override;
    void placeControls() override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_document;
};
