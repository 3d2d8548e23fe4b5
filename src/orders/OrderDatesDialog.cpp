#include "orders/OrderDatesDialog.h"

#include "masterdata/LabelledField.h"
#include "orders/OrderEditor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// The value a date field shows blank.
const QDate blankDate(1999, 12, 31);

} // namespace

OrderDatesDialog::OrderDatesDialog(OrderEditor& editor, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
{
    setObjectName(QStringLiteral("OrderDatesDialog"));
    setWindowTitle(QStringLiteral("Datoer"));

    delivery_ = makeDateEdit();
    use_ = makeDateEdit();
    return_ = makeDateEdit();
    useTill_ = makeDateEdit();
    useTill_->hide();
    deliveryDay_ = new QLabel(this);
    useDay_ = new QLabel(this);
    returnDay_ = new QLabel(this);
    week_ = new QLabel(this);
    week_->setAccessibleName(QStringLiteral("Uge"));
    wholeDay_ = new QCheckBox(QStringLiteral("Heldag"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral("Lev. dato"), delivery_), 0, 0);
    grid->addWidget(delivery_, 0, 1);
    grid->addWidget(deliveryDay_, 0, 2);
    grid->addWidget(labelFor(QStringLiteral("Brugsdato"), use_), 1, 0);
    grid->addWidget(use_, 1, 1);
    grid->addWidget(useDay_, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("Retur dato"), return_), 2, 0);
    grid->addWidget(return_, 2, 1);
    grid->addWidget(returnDay_, 2, 2);
    nameField(useTill_, QStringLiteral("Ibrug til"));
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

    connect(delivery_, &QDateEdit::dateChanged, this, [this] {
        if (refreshing_)
            return;
        editor_.datesEditor().setDelivery(dateOf(delivery_));
        refresh();
    });
    connect(use_, &QDateEdit::dateChanged, this, [this] {
        if (refreshing_)
            return;
        editor_.datesEditor().setUse(dateOf(use_));
        refresh();
    });
    connect(return_, &QDateEdit::dateChanged, this, [this] {
        if (refreshing_)
            return;
        editor_.datesEditor().setReturn(dateOf(return_));
        refresh();
    });
    connect(wholeDay_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            editor_.entry().dates.wholeDay = on;
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!editor_.datesDialogOk())
            accept();
    });
}

QDateEdit* OrderDatesDialog::makeDateEdit()
{
    auto* edit = new QDateEdit(this);
    edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(blankDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(blankDate);
    return edit;
}

QDate OrderDatesDialog::dateOf(const QDateEdit* edit)
{
    return edit->date() == blankDate ? QDate() : edit->date();
}

void OrderDatesDialog::setDateOf(QDateEdit* edit, const QDate& date)
{
    edit->setDate(date.isValid() && date > blankDate ? date : blankDate);
}

void OrderDatesDialog::refresh()
{
    refreshing_ = true;
    const OrderDates& dates = editor_.entry().dates;
    setDateOf(delivery_, dates.delivery);
    setDateOf(use_, dates.use);
    setDateOf(return_, dates.returnDate);
    setDateOf(useTill_, dates.useTill);
    deliveryDay_->setText(dates.deliveryWeekday);
    useDay_->setText(dates.useWeekday);
    returnDay_->setText(dates.returnWeekday);
    week_->setText(dates.deliveryWeek > 0 ? QString::number(dates.deliveryWeek) : QString());
    wholeDay_->setChecked(dates.wholeDay);
    refreshing_ = false;
}

int OrderDatesDialog::exec()
{
    editor_.datesEditor().shown();
    refresh();
    return QDialog::exec();
}

void OrderDatesDialog::done(int result)
{
    if (result != QDialog::Accepted)
        editor_.datesEditor().closedWithoutOk();
    refresh();
    QDialog::done(result);
}

} // namespace vardolin
