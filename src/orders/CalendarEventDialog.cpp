/*
 * The "Aftale" dialog shows, creates or edits one calendar event. prepare fills the fields from a
 * draft and an employee list and sets whether anything can be changed. "Gem" runs readFields,
 * which parses the dates and times, maps the combo box back to an employee id and checks the
 * result with calendarDraftError. The dialog is accepted only if that succeeds. "Slet" sets the
 * delete flag and rejects, so after exec() the caller reads draft() and deleteChosen().
 */
#include "orders/CalendarEventDialog.h"

#include "shell/LabelledField.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vardolin {

namespace {

const QString dialogCaption = QStringLiteral("Aftale");

QLineEdit* shortField(QWidget* parent, int length, const QString& placeholder)
{
    auto* edit = new QLineEdit(parent);
    limitLength(edit, length);
    edit->setPlaceholderText(placeholder);
    edit->setMaximumWidth(110);
    return edit;
}

// Returns no value when no format matches.
std::optional<QTime> parseTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Formats are tried in order and the first valid time wins. "14:05" and "14.05" both parse,
    // and "14" gives 14:00.
    for (const char* format : {"H:mm", "H.mm", "Hmm", "H"}) {
        const QTime time = QTime::fromString(trimmed, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

} // namespace

CalendarEventDialog::CalendarEventDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , prompter_(prompter)
    , caption_(new QLineEdit(this))
    , location_(new QLineEdit(this))
    , startDate_(shortField(this, 10, QStringLiteral("dd-mm-åååå")))
    , startTime_(shortField(this, 5, QStringLiteral("tt:mm")))
    , finishDate_(shortField(this, 10, QStringLiteral("dd-mm-åååå")))
    , finishTime_(shortField(this, 5, QStringLiteral("tt:mm")))
    , employee_(new QComboBox(this))
    , message_(new QPlainTextEdit(this))
    , save_(new QPushButton(QStringLiteral("Gem"), this))
    , deleteButton_(new QPushButton(QStringLiteral("Slet"), this))
    , cancel_(new QPushButton(QStringLiteral("Annuller"), this))
{
    setWindowTitle(dialogCaption);
    limitLength(caption_, calendarLength::caption);
    limitLength(location_, calendarLength::location);
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(labelFor(QStringLiteral("Emne"), caption_), row, 0);
    grid->addWidget(caption_, row++, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Sted"), location_), row, 0);
    grid->addWidget(location_, row++, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Start dato"), startDate_), row, 0);
    grid->addWidget(startDate_, row, 1);
    grid->addWidget(labelFor(QStringLiteral("Start tid"), startTime_), row, 2);
    grid->addWidget(startTime_, row++, 3);
    grid->addWidget(labelFor(QStringLiteral("Slut dato"), finishDate_), row, 0);
    grid->addWidget(finishDate_, row, 1);
    grid->addWidget(labelFor(QStringLiteral("Slut tid"), finishTime_), row, 2);
    grid->addWidget(finishTime_, row++, 3);
    grid->addWidget(labelFor(QStringLiteral("Medarbejder"), employee_), row, 0);
    grid->addWidget(employee_, row++, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Besked"), message_), row, 0, Qt::AlignTop);
    grid->addWidget(message_, row++, 1, 1, 3);
    for (QPushButton* button : {save_, deleteButton_, cancel_})
        button->setAccessibleName(button->text());
    // As the default button, Save takes Enter, so Enter also goes through readFields.
    save_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 360);

    // When readFields refuses, the dialog stays open, with focus on the bad field.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (readFields())
            accept();
    });
    // Deleting closes through reject, so a Rejected result alone does not separate "Slet" from
    // "Annuller".
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        delete_ = true;
        reject();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CalendarEventDialog::prepare(const CalendarEventDraft& draft, const QList<CalendarEmployee>& employees,
                                  bool existing, bool readOnly)
{
    draft_ = draft;
    employees_ = employees;
    // Reset so that a reused dialog does not carry over an earlier "Slet".
    delete_ = false;
    caption_->setText(draft.caption);
    location_->setText(draft.location);
    startDate_->setText(formatDate(draft.start.date()));
    startTime_->setText(draft.start.time().toString(QStringLiteral("HH:mm")));
    finishDate_->setText(formatDate(draft.finish.date()));
    finishTime_->setText(draft.finish.time().toString(QStringLiteral("HH:mm")));
    employee_->clear();
    // Index 0 is every employee, and employees[i] sits at index i + 1. With [id 7, id 9] and
    // employeeId 9, current becomes 2. An id not on the list leaves current at 0.
    employee_->addItem(QStringLiteral("Alle medarbejdere"));
    int current = 0;
    for (int i = 0; i < employees.size(); ++i) {
        employee_->addItem(employees[i].name);
        if (draft.employeeId && *draft.employeeId == employees[i].id)
            current = i + 1;
    }
    employee_->setCurrentIndex(current);
    message_->setPlainText(draft.message);
    // Delete appears only for an existing event that can be edited.
    deleteButton_->setVisible(existing && !readOnly);
    save_->setVisible(!readOnly);
    for (QWidget* field : {static_cast<QWidget*>(caption_), static_cast<QWidget*>(location_),
                           static_cast<QWidget*>(startDate_), static_cast<QWidget*>(startTime_),
                           static_cast<QWidget*>(finishDate_), static_cast<QWidget*>(finishTime_),
                           static_cast<QWidget*>(employee_)})
        field->setEnabled(!readOnly);
    // The message is set read-only rather than disabled, so its text can still be selected and
    // scrolled.
    message_->setReadOnly(readOnly);
    setWindowTitle(readOnly ? dialogCaption + QStringLiteral(" (kan ikke ændres her)") : dialogCaption);
    caption_->setFocus(Qt::OtherFocusReason);
}

bool CalendarEventDialog::readFields()
{
    auto refuse = [this](QLineEdit* field, const QString& text) {
        prompter_.warning(dialogCaption, text);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    };
    // Fields are checked in order: start date, start time, finish date, finish time. The first bad
    // one gets the message and the focus.
    const std::optional<QDate> startDate = parseDate(startDate_->text().trimmed());
    if (!startDate)
        return refuse(startDate_, QStringLiteral("\"%1\" er ikke en dato. Skriv datoen som dd-mm-åååå.")
                                      .arg(startDate_->text()));
    const std::optional<QTime> startTime = parseTime(startTime_->text());
    if (!startTime)
        return refuse(startTime_, QStringLiteral("\"%1\" er ikke et klokkeslæt. Skriv det som tt:mm.")
                                      .arg(startTime_->text()));
    const std::optional<QDate> finishDate = parseDate(finishDate_->text().trimmed());
    if (!finishDate)
        return refuse(finishDate_, QStringLiteral("\"%1\" er ikke en dato. Skriv datoen som dd-mm-åååå.")
                                       .arg(finishDate_->text()));
    const std::optional<QTime> finishTime = parseTime(finishTime_->text());
    if (!finishTime)
        return refuse(finishTime_, QStringLiteral("\"%1\" er ikke et klokkeslæt. Skriv det som tt:mm.")
                                       .arg(finishTime_->text()));
    CalendarEventDraft draft;
    draft.caption = caption_->text();
    draft.location = location_->text();
    draft.message = message_->toPlainText();
    draft.start = QDateTime(*startDate, *startTime);
    draft.finish = QDateTime(*finishDate, *finishTime);
    const int index = employee_->currentIndex();
    // Combo index i + 1 maps back to employees_[i], the list prepare stored.
    if (index >= 1 && index - 1 < employees_.size())
        draft.employeeId = employees_[index - 1].id;
    // An employee who is no longer on the list keeps the event.
    else if (index == 0 && draft_.employeeId && employee_->count() == employees_.size() + 1) {
        // The count check confirms the combo still holds prepare's list. Only an id missing from
        // employees_ is kept; a listed employee left at index 0 becomes every employee.
        bool listed = false;
        for (const CalendarEmployee& employee : employees_)
            listed = listed || employee.id == *draft_.employeeId;
        if (!listed)
            draft.employeeId = draft_.employeeId;
    }
    // The finish date field takes the focus for any draft error.
    const QString error = calendarDraftError(draft);
    if (!error.isEmpty())
        return refuse(finishDate_, error);
    // draft_ changes only after every check passes, so a refused read leaves the previous draft in
    // place.
    draft_ = draft;
    return true;
}

} // namespace vardolin
