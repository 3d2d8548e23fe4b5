#pragma once

#include "masterdata/EmployeePick.h"
#include "masterdata/Employees.h"

#include <QDialog>

class QTreeWidget;

namespace vardolin {

// "valg": the employees offered, by initials and name. A double-click (or
// Enter) on a line closes the dialog; the line selected when it closes, in
// whatever way, is the pick. It opens with no line selected.
class EmployeePickDialog final : public QDialog {
    Q_OBJECT
public:
    explicit EmployeePickDialog(QWidget* parent = nullptr);

    void setEmployees(const QList<Employee>& employees);
    // The selected line; nothing when none is selected.
    std::optional<EmployeePick> selected() const;
    QTreeWidget* list() const { return list_; }

private:
    QTreeWidget* list_;
};

} // namespace vardolin
