/*
 * Turns column sets into SQL fragments: lists of names, with or without a table prefix, and
 * matching runs of "?" placeholders. ColumnValues keeps column names and values in two parallel
 * lists that each set call extends together, so the Nth placeholder of insertInto or updateById
 * stands for the Nth value. A caller binds the values in that order and, for an update, binds the
 * key's value last.
 */
#include "ordermodel/OrderColumns.h"

#include "shell/Database.h"

namespace vardolin {

QStringList columnNames(ColumnSet set)
{
    QStringList names;
    names.reserve(qsizetype(set.size()));
    for (const char* name : set)
        names << QLatin1String(name);
    return names;
}

int columnIndex(ColumnSet set, const char* name)
{
    // Compares the text of the names, not their pointers; if a name appears twice, the first
    // position is returned.
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (qstrcmp(set[i], name) == 0)
            return int(i);
    }
    return -1;
}

QString columnList(ColumnSet set)
{
    return columnNames(set).join(QStringLiteral(", "));
}

QString columnList(ColumnSet set, const QString& prefix)
{
    QStringList names;
    names.reserve(qsizetype(set.size()));
    for (const char* name : set)
        names << prefix + QLatin1Char('.') + QLatin1String(name);
    return names.join(QStringLiteral(", "));
}

QString placeholders(qsizetype count)
{
    // A count of 0 gives the empty text, 3 gives "?, ?, ?".
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

QString placeholders(ColumnSet set)
{
    return placeholders(qsizetype(set.size()));
}

void ColumnValues::set(const char* column, const QVariant& value)
{
    set(QString(QLatin1String(column)), value);
}

void ColumnValues::set(const QString& column, const QVariant& value)
{
    // Both lists grow in the same call, so they keep the same length and order; a column set twice
    // is listed twice.
    columns << column;
    values << value;
}

void ColumnValues::text(const char* column, const QString& value)
{
    set(column, textValue(value));
}

QString ColumnValues::insertInto(const QString& table) const
{
    // The placeholder count is taken from columns, so the statement expects exactly one bound
    // value for each set call.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), placeholders(columns.size()));
}

QStringList ColumnValues::assignments() const
{
    QStringList list;
    for (const QString& column : columns)
        list << column + QStringLiteral(" = ?");
    return list;
}

QString ColumnValues::updateById(const QString& table, const QString& key) const
{
    // Only the assignments' placeholders come before the key's, so the key's value binds after
    // every column value.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, assignments().join(QStringLiteral(", ")), key);
}

} // namespace vardolin
