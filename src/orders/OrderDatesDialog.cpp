/*
 * Builds the dates dialog: three rows, each with a date field, a calendar button and a weekday
 * label, plus a hidden read-only "Ibrug til" field, the delivery week and "Heldag". Every typed or
 * picked date goes through OrderEditor::datesDialogDateTyped into the OrderDatesEditor. refresh
 * then copies the stored dates back, so the fields show what the order holds. exec records the
 * dates as shown before the dialog runs. done puts them back unless OK was accepted.
 */
#include "orders/OrderDatesDialog.h"

#include "masterdata/LabelledField.h"
#include "orders/OrderEditor.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace vardolin {

OrderDatesDialog::OrderDatesDialog(OrderEditor& editor, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
{
    setObjectName(QStringLiteral("OrderDatesDialog"));
    setWindowTitle(QStringLiteral("Datoer"));

    // One calendar inside a popup menu serves all three fields; calendarField_ records which field
    // opened it.
    calendarMenu_ = new QMenu(this);
    calendar_ = new QCalendarWidget(calendarMenu_);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar_->setAccessibleName(QStringLiteral("Kalender"));
    auto* calendarAction = new QWidgetAction(calendarMenu_);
    calendarAction->setDefaultWidget(calendar_);
    calendarMenu_->addAction(calendarAction);

    const QString labels[] = {QStringLiteral("Lev. dato"), QStringLiteral("Brugsdato"), QStringLiteral("Retur dato")};
    const OrderDateField kinds[] = {OrderDateField::Delivery, OrderDateField::Use, OrderDateField::Return};
    deliveryDay_ = new QLabel(this);
    useDay_ = new QLabel(this);
    returnDay_ = new QLabel(this);
    QLabel* days[] = {deliveryDay_, useDay_, returnDay_};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        DateField& field = fields_[i];
        field.field = kinds[i];
        field.edit = makeDateEdit(labels[i]);
        // The filter lets eventFilter read a field's text when the user leaves the field.
        field.edit->installEventFilter(this);
        field.calendarButton = new QToolButton(this);
        field.calendarButton->setText(QStringLiteral("▾"));
        field.calendarButton->setToolTip(QStringLiteral("Kalender"));
        field.calendarButton->setAccessibleName(QStringLiteral("Kalender ") + labels[i]);
        // The lambda keeps a reference to fields_[i]. That element lives as long as the dialog, so
        // the reference stays valid.
        connect(field.calendarButton, &QToolButton::clicked, this, [this, &field] { openCalendar(field); });
        grid->addWidget(labelFor(labels[i], field.edit), i, 0);
        grid->addWidget(field.edit, i, 1);
        grid->addWidget(field.calendarButton, i, 2);
        grid->addWidget(days[i], i, 3);
    }
    useTill_ = makeDateEdit(QStringLiteral("Ibrug til"));
    // "Ibrug til" is created read-only and hidden, and it is never added to a layout. refresh
    // still fills it from useTill.
    useTill_->setReadOnly(true);
    useTill_->hide();

    week_ = new QLabel(this);
    week_->setAccessibleName(QStringLiteral("Uge"));
    wholeDay_ = new QCheckBox(QStringLiteral("Heldag"), this);
    auto* weekRow = new QHBoxLayout;
    weekRow->addWidget(new QLabel(QStringLiteral("Uge: "), this));
    weekRow->addWidget(week_);
    weekRow->addStretch();
    weekRow->addWidget(wholeDay_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(weekRow);
    layout->addLayout(buttons);

    // A picked date takes the same path as a typed one. The field gets the focus and the formatted
    // text, then readField stores it.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        calendarMenu_->close();
        if (!calendarField_)
            return;
        const DateField& field = *calendarField_;
        field.edit->setFocus(Qt::OtherFocusReason);
        field.edit->setText(formatDate(date));
        readField(field);
    });
    connect(wholeDay_, &QCheckBox::toggled, this, [this](bool on) {
        // refresh calls setChecked, which fires toggled. The guard keeps that echo from writing
        // the same value back into the order.
        if (!refreshing_)
            editor_.entry().dates.wholeDay = on;
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Every field is read first. The dialog is accepted only when datesDialogOk returns no
        // refusal; a refusal leaves it open.
        if (readFields() && !editor_.datesDialogOk())
            accept();
    });
}

QLineEdit* OrderDatesDialog::makeDateEdit(const QString& label)
{
    auto* edit = new QLineEdit(this);
    edit->setPlaceholderText(QStringLiteral("dd-mm-åååå"));
    nameField(edit, label);
    return edit;
}

bool OrderDatesDialog::readField(const DateField& field)
{
    // When the text already shows the stored date, nothing is parsed and no message can appear.
    // Leaving an untouched field is then silent.
    if (field.edit->text() == formatDate(editor_.datesEditor().date(field.field)))
        return true;
    bool read = false;
    // runAction runs the read through the editor's prompter, and read stays false unless the typed
    // date was taken.
    runAction(editor_.prompter(), [&] { read = editor_.datesDialogDateTyped(field.field, field.edit->text()); });
    if (!read) {
        // After a refusal the field keeps the focus, so the user corrects the text before moving
        // on.
        keepFocus(field.edit);
        return false;
    }
    refresh();
    return true;
}

bool OrderDatesDialog::readFields()
{
    for (const DateField& field : fields_) {
        if (!readField(field))
            return false;
    }
    return true;
}

void OrderDatesDialog::openCalendar(const DateField& field)
{
    // The field's text is read first, so the calendar opens on the date just typed. A refused text
    // opens no calendar.
    if (!readField(field))
        return;
    calendarField_ = &field;
    const QDate date = editor_.datesEditor().date(field.field);
    // A field without a date opens the calendar on today.
    calendar_->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    // The popup drops down from the field's lower left corner, in screen coordinates.
    calendarMenu_->popup(field.edit->mapToGlobal(QPoint(0, field.edit->height())));
}

bool OrderDatesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only the field being left is read. The event is still handed on to QDialog afterwards.
    if (isFieldExit(event)) {
        for (const DateField& field : fields_) {
            if (watched == field.edit)
                readField(field);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OrderDatesDialog::refresh()
{
    refreshing_ = true;
    const OrderDates& dates = editor_.entry().dates;
    for (const DateField& field : fields_)
        setTextIfChanged(field.edit, formatDate(editor_.datesEditor().date(field.field)));
    setTextIfChanged(useTill_, formatDate(dates.useTill));
    deliveryDay_->setText(dates.deliveryWeekday);
    useDay_->setText(dates.useWeekday);
    returnDay_->setText(dates.returnWeekday);
    // A week of 0 means there is no delivery date, and the label shows nothing.
    week_->setText(dates.deliveryWeek > 0 ? QString::number(dates.deliveryWeek) : QString());
    wholeDay_->setChecked(dates.wholeDay);
    refreshing_ = false;
}

int OrderDatesDialog::exec()
{
    // shown() runs before refresh, so a cancel restores the dates as they were when the dialog
    // opened.
    editor_.datesEditor().shown();
    refresh();
    return QDialog::exec();
}

void OrderDatesDialog::done(int result)
{
    // Any result other than Accepted puts the dates back. closedWithoutOk skips this itself once
    // OK has passed. The refresh then shows the restored dates.
    if (result != QDialog::Accepted)
        editor_.datesEditor().closedWithoutOk();
    refresh();
    QDialog::done(result);
}

} // namespace vardolin
