#pragma once

#include "masterdata/EmployeePick.h"
#include "masterdata/Employees.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace vardolin {

// "valg": the employees offered, by initials and name, under a line that
// says what to do. A double-click (or Enter) on a line or "Ok" closes the
// dialog with that line; "Afbryd" closes it without one. Closed from the
// window frame, the line selected then is the pick. It opens with no line
// selected, and "Ok" waits for one.
class EmployeePickDialog final : public QDialog {
    Q_OBJECT
public:
    explicit EmployeePickDialog(QWidget* parent = nullptr);

    void setEmployees(const QList<Employee>& employees);
    // The selected line; nothing when none is selected.
    std::optional<EmployeePick> selected() const;
    QTreeWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QTreeWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace vardolin
