// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QProgressBar>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace toolkit {

// A progress bar whose position is kept within minimum..maximum: a larger
// position leaves it at the maximum. A maximum below the minimum is refused
// with a range error.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);
    int position() const { return value(); }
    void setPosition(int position);
    int max() const { return maximum(); }
    /* max >= minimum(), else Error */
    void setMax(int max);
};

// A grid of text cells addressed [column, row], both from 0. A cell outside
// the grid reads as the empty string; writing one does nothing.
class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);

    int colCount() const { return columnCount(); }
    int rowCount() const { return QTableWidget::rowCount(); }
    void setColCount(int n);
    void setRowCount(int n);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

    // Fixed heading row 0 and column 0: never selected, drawn as headings.
    void setFixedHeadings(bool fixed);
    bool fixedHeadings() const { return m_fixed; }
    // Every column and row takes these sizes.
    void setDefaultColWidth(int w);
    void setDefaultRowHeight(int h);
    int defaultColWidth() const { return m_colWidth; }
    int defaultRowHeight() const { return m_rowHeight; }

    // the selected cell; -1 when none
    int col() const { return currentColumn(); }
    int row() const { return currentRow(); }
    void selectCell(int col, int row);

signals:
    void dblClick();

private:
    void refreshCell(int col, int row);
    void applySizes();
    bool m_fixed = false;
    int m_colWidth = 64;
    int m_rowHeight = 24;
};

// A group of radio buttons in two columns, the first filled from top to
// bottom, then the second. Item index from 0; -1 when none is chosen. A
// caption wider than its column is wrapped at blanks (inside a word only
// where a word alone is wider), never cut.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    void clear();
    void addItem(const QString &text);
    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    int count() const { return m_items.size(); }
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

    // the caption as shown, broken into lines to fit width
    static QString wrapped(const QString &text, const QFontMetrics &fm, int width);

signals:
    // the items or the chosen one changed
    void changed();

protected:
    // arrows choose as they move: up and down in a column, left and right across
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();
    void wrapCaptions();
    QStringList m_items;
    QList<QRadioButton *> m_buttons;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};

// A timer that ticks once per interval while enabled. With a manual clock
// (tests) it never ticks by itself: the tick handler is called directly.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr, int intervalMs = 1000);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    // whether the platform timer is running (never with a manual clock)
    bool running() const { return m_timer.isActive(); }

signals:
    void tick();

private:
    QTimer m_timer;
    bool m_enabled = false;
};

} // namespace toolkit
