#pragma once

#include "masterdata/Customers.h"

#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// What the "Søg Kunde" search last narrowed the customers by: a column and
// the beginning of its value, matched literally ("%", "_" and quotes are
// plain characters). Kept for the lists that apply it again.
struct CustomerFilter {
    enum class Column { None, Number, Name };
    Column column = Column::None;
    QString prefix;

    bool isActive() const { return column != Column::None; }
    // The column's name in cust and mainordre.
    QString columnName() const;
    // The filter as a condition on cust or mainordre ("custnr LIKE ? ESCAPE
    // '!'") and the value to bind; an empty condition when inactive.
    QString sqlCondition() const;
    QString sqlValue() const;
};

// A line of the "Søg Kunde" list.
struct CustomerPickLine {
    qint64 id = 0;
    QString number;
    QString name;
    QString address;
};

// The "Søg Kunde" pick list of the customer card. The card's "Søg" gives it
// the customers with the card's number; "Søg" in the list narrows those by
// the sort column: the number (column 1) or the name (column 2). The lines
// stay as they are between uses until the next "Søg".
class CustomerPickList {
public:
    // The rows the card's "Søg" found: what the list's "Søg" narrows.
    void setCandidates(const QList<CustomerRow>& rows) { candidates_ = rows; }

    // Column 1 is "Telefon" (the number), 2 "Navn", 3 "Adresse".
    int sortColumn() const { return sortColumn_; }
    void setSortColumn(int column) { sortColumn_ = column; }
    // The search field takes digits only while the list is sorted by number.
    bool numericSearch() const { return sortColumn_ == 1; }

    // "Søg": with sort column 1 or 2 the filter becomes that column beginning
    // with `text`; with another column the filter stays. The lines are the
    // candidates the filter lets through.
    void search(const QString& text);

    const CustomerFilter& filter() const { return filter_; }
    const QList<CustomerPickLine>& lines() const { return lines_; }

private:
    QList<CustomerRow> candidates_;
    CustomerFilter filter_;
    QList<CustomerPickLine> lines_;
    int sortColumn_ = 1;
};

// True when `value` begins with the filter's prefix as the database compares
// text (case ignored).
bool matchesFilter(const CustomerFilter& filter, const QString& number, const QString& name);

} // namespace vardolin
