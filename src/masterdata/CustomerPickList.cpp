/*
 * Turns a "Søg Kunde" search into a CustomerFilter and applies it in two ways. In memory,
 * matchesFilter compares prefixes without case to narrow the candidates. In SQL, sqlCondition and
 * sqlValue give a LIKE condition and its bound value. search builds the filter from the list's
 * sort column and recomputes the lines from all candidates, not from the previous lines.
 */
#include "masterdata/CustomerPickList.h"

#include "masterdata/SqlText.h"

namespace vardolin {

QString CustomerFilter::columnName() const
{
    switch (column) {
    case Column::Number:
        return QStringLiteral("custnr");
    case Column::Name:
        return QStringLiteral("navn");
    case Column::None:
        break;
    }
    // Column::None has no name, so an inactive filter yields an empty string.
    return {};
}

QString CustomerFilter::sqlCondition() const
{
    if (!isActive())
        return {};
    // The ESCAPE '!' clause goes with the value from sqlValue, which is bound to the single "?".
    return columnName() + QStringLiteral(" LIKE ? ESCAPE '!'");
}

QString CustomerFilter::sqlValue() const
{
    return likePrefix(prefix);
}

bool matchesFilter(const CustomerFilter& filter, const QString& number, const QString& name)
{
    switch (filter.column) {
    case CustomerFilter::Column::Number:
        return number.startsWith(filter.prefix, Qt::CaseInsensitive);
    case CustomerFilter::Column::Name:
        return name.startsWith(filter.prefix, Qt::CaseInsensitive);
    case CustomerFilter::Column::None:
        break;
    }
    // An inactive filter lets every row through.
    return true;
}

void CustomerPickList::search(const QString& text)
{
    // Sorted by name, the text is kept as typed, so leading blanks must match. For example, with
    // sort column 2 the text "an" keeps "Andersen" and "anna". With another column the old filter
    // is reused as it was.
    if (sortColumn_ == 1)
        filter_ = {CustomerFilter::Column::Number, text.trimmed()}; // a key: blanks around it are no part of it
    else if (sortColumn_ == 2)
        filter_ = {CustomerFilter::Column::Name, text};
    lines_.clear();
    for (const CustomerRow& row : candidates_) {
        if (matchesFilter(filter_, row.number, row.name))
            lines_.append({row.id, row.number, row.name, row.address});
    }
}

} // namespace vardolin
