// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "connection.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

namespace bank {

// A table opened by name. An open table is a snapshot of the rows that were
// there when it was opened (rows are only ever appended), plus the rows it
// appended itself.
class Table {
public:
    explicit Table(const QString &componentName); // "ADOTable1"
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    QString name() const { return m_name; }
    void setConnection(Connection *c) { m_connection = c; }
    void setTableName(const QString &table) { m_tableName = table; }
    QString tableName() const { return m_tableName; }

    // Opens the table: an unknown table or a missing field raises an error naming it.
    void open();
    void close();
    bool active() const { return m_active; }

    void first();
    void next();  // past the last row: eof() is set and the table stays on its last row
    void last();
    bool eof() const { return m_eof; }

    // the current row's field; null reads as 0 or as the empty string
    int fieldInt(const QString &field) const;
    QString fieldText(const QString &field) const;
    QVariant fieldValue(const QString &field) const;

    qint64 recordCount() const;
    // the field of the last row in the file now, beyond the snapshot; 0 for
    // an empty table. Inside a unit of work it cannot change until the commit.
    qint64 lastInFile(const QString &field) const;
    // the largest value of the field in the file now; 0 for an empty table
    qint64 largestInFile(const QString &field) const;
    // The editor's corrections, inside a unit of work: every row whose field
    // is `from` or more removed. The table is left on no row.
    void removeRowsFrom(const QString &field, qint64 from);
    // Moves to the first row, in table order, whose field equals value: the
    // row stepping from the first row would find. Returns false (and stays
    // where it was) when there is none.
    bool locate(const QString &field, qint64 value);

    // Building a row (the editor): append, set its fields, post.
    void append();
    void setField(const QString &field, const QVariant &value);
    void post();

    // A run of rows read ahead with other tables' in one round trip (a
    // question from the server): from the first row whose field is value (in
    // table order, within the snapshot) to the row after the last such, and
    // whether the table ends there. locate(field, value) and next() within
    // the run ask the server nothing; a row posted or removed drops it.
    struct Row {
        qint64 rowid = 0;
        QVariantList values; // in the schema's order of fields
    };
    void setRun(const QString &field, qint64 value, const QList<Row> &rows, bool endsTable);
    // Rows posted go into that list (fields in the schema's order) instead
    // of the table, for a question saved in one call; null: into the table.
    void collectInto(QList<QVariantList> *rows) { m_collect = rows; }
    // the snapshot sees the table's rows up to that one too (rows written for it)
    void raiseBound(qint64 rowid) { m_bound = qMax(m_bound, rowid); }
    void dropRun();
    // the largest row id the snapshot sees (with the rows this table appended)
    qint64 bound() const { return m_bound; }
    const TableDef *def() const { return m_def; }

private:
    void requireActive() const;
    int fieldIndex(const QString &field) const;
    // runs a row query; on a row, makes it the current row
    bool fetch(QSqlQuery &q);
    void clearRow();

    QString m_name;
    QString m_tableName;
    Connection *m_connection = nullptr;
    const TableDef *m_def = nullptr;
    bool m_active = false;
    bool m_eof = true;
    qint64 m_bound = 0;  // the largest row id the snapshot sees
    qint64 m_rowid = 0;  // the current row; 0 = none
    QVariantList m_row;
    bool m_building = false;
    QVariantList m_newRow;
    // prepared when first needed, kept while the connection lasts
    QSqlQuery &query(std::unique_ptr<QSqlQuery> &q, const QString &sql) const;
    mutable std::unique_ptr<QSqlQuery> m_qFirst, m_qNext, m_qLast, m_qCount, m_qLocate;
    QString m_sqlFirst, m_sqlNext, m_sqlLast, m_sqlCount;
    QString m_locateField;
    QList<QVariantList> *m_collect = nullptr;
    // on the server the first row is read when first needed: opening a
    // level's tables asks nothing beyond the connection's snapshot
    bool m_firstPending = false;
    bool m_removed = false; // rows removed since opening
    void settle() const;
    bool m_hasRun = false, m_runEnds = false;
    QString m_runField;
    qint64 m_runValue = 0;
    QList<Row> m_run;
    int m_preparedFor = -1; // the connection generation the statements belong to
};

} // namespace bank
