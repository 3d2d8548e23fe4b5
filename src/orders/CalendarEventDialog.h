#pragma once

#include "orders/Calendar.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vardolin {

class Prompter;

// "Aftale": one event's subject, place, start, end, employee and message.
// exec() gives Accepted for "Gem" (draft() holds the values), Rejected for
// "Annuller"; deleteChosen() tells whether "Slet" closed it.
class CalendarEventDialog final : public QDialog {
    Q_OBJECT
public:
    CalendarEventDialog(Prompter& prompter, QWidget* parent = nullptr);

    // Fills the fields; `existing` shows "Slet"; a read-only event can only
    // be looked at.
    void prepare(const CalendarEventDraft& draft, const QList<CalendarEmployee>& employees, bool existing,
                 bool readOnly);
    CalendarEventDraft draft() const { return draft_; }
    bool deleteChosen() const { return delete_; }

    // Reads the fields into the draft; false after a Danish message when one
    // can't be read.
    bool readFields();

    QLineEdit* captionField() const { return caption_; }
    QLineEdit* startDateField() const { return startDate_; }
    QLineEdit* startTimeField() const { return startTime_; }
    QLineEdit* finishDateField() const { return finishDate_; }
    QLineEdit* finishTimeField() const { return finishTime_; }
    QComboBox* employeeBox() const { return employee_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* deleteButton() const { return deleteButton_; }

private:
    Prompter& prompter_;
    CalendarEventDraft draft_;
    QList<CalendarEmployee> employees_;
    bool delete_ = false;

    QLineEdit* caption_;
    QLineEdit* location_;
    QLineEdit* startDate_;
    QLineEdit* startTime_;
    QLineEdit* finishDate_;
    QLineEdit* finishTime_;
    QComboBox* employee_;
    QPlainTextEdit* message_;
    QPushButton* save_;
    QPushButton* deleteButton_;
    QPushButton* cancel_;
};

} // namespace vardolin
