/*
 * Builds the date bar shared by list screens: two date fields, a Find button and a print button
 * whose caption the caller chooses. Find, Return in either field and the print button are turned
 * into the bar's own signals. setRange writes dates into the fields. readRange parses them back,
 * rewriting each readable field in the standard form, and stops at the first field it can't read.
 */
#include "orders/DrivingListRange.h"

#include "shell/LabelledField.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vardolin {

namespace {

constexpr int dateLength = 10; // dd-mm-yyyy

QLineEdit* dateField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    limitLength(edit, dateLength);
    edit->setPlaceholderText(QStringLiteral("dd-mm-åååå"));
    edit->setMaximumWidth(110);
    return edit;
}

} // namespace

DateRangeBar::DateRangeBar(const QString& printCaption, QWidget* parent)
    : QWidget(parent)
    , from_(dateField(this))
    , to_(dateField(this))
    , find_(new QPushButton(QStringLiteral("Find"), this))
    , print_(new QPushButton(printCaption, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(labelFor(QStringLiteral("Fra : "), from_));
    layout->addWidget(from_);
    layout->addWidget(labelFor(QStringLiteral("Til : "), to_));
    layout->addWidget(to_);
    layout->addWidget(find_);
    layout->addStretch();
    layout->addWidget(print_);
    find_->setAccessibleName(find_->text());
    print_->setAccessibleName(printCaption);
    connect(find_, &QPushButton::clicked, this, &DateRangeBar::findClicked);
    connect(print_, &QPushButton::clicked, this, &DateRangeBar::printClicked);
    // Return in either date field acts as Find, so a range can be typed and run without the mouse.
    connect(from_, &QLineEdit::returnPressed, this, &DateRangeBar::findClicked);
    connect(to_, &QLineEdit::returnPressed, this, &DateRangeBar::findClicked);
}

void DateRangeBar::setRange(const QDate& from, const QDate& to)
{
    from_->setText(formatDate(from));
    to_->setText(formatDate(to));
}

std::optional<std::pair<QDate, QDate>> DateRangeBar::readRange(Prompter& prompter)
{
    QDate dates[2];
    QLineEdit* fields[2] = {from_, to_};
    // Fields are read from first to last. When both are unreadable, only the from field is
    // reported and focused.
    for (int i = 0; i < 2; ++i) {
        const std::optional<QDate> date = parseDate(fields[i]->text().trimmed());
        if (!date) {
            prompter.warning(QStringLiteral("Dato"),
                             QStringLiteral("\"%1\" er ikke en dato. Skriv datoen som dd-mm-åååå.")
                                 .arg(fields[i]->text()));
            fields[i]->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        dates[i] = *date;
        // Each readable field is rewritten at once with formatDate. A good from date therefore
        // stays rewritten even when the to field then fails.
        fields[i]->setText(formatDate(*date));
    }
    // The two dates are not compared; a from date after the to date is returned as it stands.
    return std::make_pair(dates[0], dates[1]);
}

} // namespace vardolin
