#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vardolin {

// What the printing of documents needs of the order list and the employee
// register; the program's start wires the implementations in.

// The order-list screen as a print action sees it.
class OrderListLink {
public:
    virtual ~OrderListLink() = default;
    // The `ID` of the row selected in the list on screen; 0 when none.
    virtual qint64 selectedDocumentId() = 0;
    // The order screen is showing (documents are printed from the lists).
    virtual bool orderScreenShowing() = 0;
    // The order-list command itself: the list with its filter and columns.
    virtual void refreshOrderList() = 0;
};

struct PickedEmployee {
    qint64 id = 0;
    QString initials;
};

// The employee who invoices: the employees who take orders in a modal list.
class EmployeePickLink {
public:
    virtual ~EmployeePickLink() = default;
    // Nothing when the list was closed without a choice.
    virtual std::optional<PickedEmployee> pickEmployee() = 0;
};

} // namespace vardolin
