// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextEdit>

namespace toolkit {

// A read-only view of a rich-text document.
class RichView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichView(QWidget *parent = nullptr);

    // Loads an RTF file, replacing what the view showed, and shows its start.
    // A file that cannot be opened raises «Не удаётся открыть файл <path>»; the view
    // then keeps its text and position.
    void loadFromFile(const QString &path);
};

} // namespace toolkit
