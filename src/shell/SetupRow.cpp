/*
 * Reads the single setup row into a SetupRow snapshot keyed without regard to case, and writes
 * columns back with one UPDATE that names each column. Column names go into the statement text,
 * since SQL cannot bind an identifier, so isPlainIdentifier checks each one first.
 */
#include "shell/SetupRow.h"

#include "shell/Database.h"

#include <QSqlRecord>

#include <stdexcept>

namespace vardolin {

SetupRow SetupRow::read(Database& db)
{
    // Only the first row is read; an empty table is an error rather than an empty snapshot.
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM setup LIMIT 1"));
    if (!query.next())
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Databasefejl: Tabellen setup har ingen række med programmets indstillinger."),
                      {}, 0, QStringLiteral("SELECT * FROM setup"));
    SetupRow row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        // names_ keeps each column's order and spelling from the database, and values_ uses the
        // lower-cased name as key. Two names that differ only in case share one key, and the later
        // value wins.
        row.names_.append(record.fieldName(i));
        row.values_.insert(record.fieldName(i).toLower(), query.value(i));
    }
    return row;
}

bool SetupRow::has(const QString& column) const
{
    return values_.contains(column.toLower());
}

QVariant SetupRow::value(const QString& column) const
{
    return values_.value(column.toLower());
}

QString SetupRow::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 SetupRow::integer(const QString& column, qint64 fallback) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return fallback;
    bool ok = false;
    // The value is read through text so number and string columns both work: " 42 " gives 42,
    // while "4.5" or "12kr" give the fallback.
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : fallback;
}

QDateTime SetupRow::dateTime(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QDateTime() : v.toDateTime();
}

void SetupRow::setValue(const QString& column, const QVariant& value)
{
    const QString key = column.toLower();
    // A new column keeps the caller's spelling in names_; an existing one keeps its first
    // spelling.
    if (!values_.contains(key))
        names_.append(column);
    values_.insert(key, value);
}

bool isPlainIdentifier(const QString& name)
{
    // ASCII only: "order_no" passes, while "order no" and any name with æ fail.
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!plain)
            return false;
    }
    return true;
}

void setSetupValue(Database& db, const QString& column, const QVariant& value)
{
    setSetupValues(db, {{column, value}});
}

void setSetupValues(Database& db, const QList<QPair<QString, QVariant>>& values)
{
    if (values.isEmpty())
        return;
    QStringList assignments;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        // Every name is checked before the statement runs, so one bad name means nothing is
        // written.
        if (!isPlainIdentifier(column))
            throw std::invalid_argument("setup: ugyldigt kolonnenavn: " + column.toStdString());
        assignments.append(QStringLiteral("`%1` = ?").arg(column));
        bound.append(value);
    }
    // The pairs a=1 and b=2 give "UPDATE setup SET `a` = ?, `b` = ?", with 1 and 2 bound in that
    // order. With no WHERE clause, every row of setup is set.
    const QString sql = QStringLiteral("UPDATE setup SET %1").arg(assignments.join(QStringLiteral(", ")));
    // A row whose values were already these counts as unchanged; only an
    // empty table is an error.
    if (db.execAffected(sql, bound) == 0
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM setup")).toLongLong() == 0)
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Databasefejl: Tabellen setup har ingen række med programmets indstillinger."),
                      {}, 0, sql);
}

} // namespace vardolin
