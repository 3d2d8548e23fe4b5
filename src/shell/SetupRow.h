#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vardolin {

class Database;

// A snapshot of the one row of `setup`, read at one moment. Columns are found
// by name without regard to letter case. The snapshot is only ever read: a
// change is written column by column with setSetupValue, never by writing the
// row back, so that a stale snapshot cannot undo what other workstations
// wrote meanwhile (the number series above all).
class SetupRow {
public:
    SetupRow() = default;

    // "SELECT * FROM setup"; throws DbError when the table has no row.
    static SetupRow read(Database& db);

    bool has(const QString& column) const;
    // The column's value; a null QVariant for NULL, an invalid one when the
    // row has no such column.
    QVariant value(const QString& column) const;
    // The value as text; empty for NULL or a missing column.
    QString text(const QString& column) const;
    // The value as a whole number; `fallback` for NULL, a missing column or
    // text that is not a whole number.
    qint64 integer(const QString& column, qint64 fallback = 0) const;
    // The value as a date-time; invalid for NULL or a missing column.
    QDateTime dateTime(const QString& column) const;
    QStringList columns() const { return names_; }

    // Keeps the snapshot in step after a value has been written.
    void setValue(const QString& column, const QVariant& value);

private:
    QStringList names_;
    QHash<QString, QVariant> values_; // by lower-case column name
};

// True for a name made only of A-Z, a-z, 0-9 and "_" (at most 64 characters):
// the only names this program puts into a statement as an identifier.
bool isPlainIdentifier(const QString& name);

// Writes one column of the setup row: "UPDATE setup SET <column> = ?". The
// column name comes from the program, never from user text; a name that is
// not a plain identifier throws std::invalid_argument. Throws DbError when
// the statement fails or the table has no row.
void setSetupValue(Database& db, const QString& column, const QVariant& value);

// Writes several columns of the setup row in one statement.
void setSetupValues(Database& db, const QList<QPair<QString, QVariant>>& values);

} // namespace vardolin
