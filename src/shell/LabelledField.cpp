/*
 * Helpers the forms use: they name fields from label texts and tell the user's own focus moves
 * from window and popup switches. They copy an edit's text into a variable and give fields a
 * read-only look. They also cap a field's length with a validator that wraps whatever validator
 * the field had. limitLength and lengthLimit work as a pair: the cap is found again by the
 * validator's type. keepFocus and isFieldEntry/isFieldExit share one rule: a move with a popup's
 * reason is never counted as the user's.
 */
#include "shell/LabelledField.h"

#include "shell/Numbers.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QToolTip>
#include <QValidator>

namespace vardolin {

namespace {

bool isUserFocusChange(const QEvent* event, QEvent::Type type)
{
    if (event->type() != type)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // keepFocus moves the focus with PopupFocusReason, so its own moves fail this test.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

class LengthLimit final : public QValidator {
public:
    // The field owns the limit as its QObject parent; inner_ is the validator the field had at
    // this moment, held by QPointer so that it reads as null once deleted, after which only the
    // length is judged.
    LengthLimit(QLineEdit* field, int maxLength)
        : QValidator(field)
        , field_(field)
        , maxLength_(maxLength)
        , inner_(field->validator())
    {
    }

    int maxLength() const { return maxLength_; }

    State validate(QString& input, int& position) const override
    {
        // Invalid makes the line edit refuse the whole change, and the tip shows before any inner
        // validator is asked.
        if (input.size() > maxLength_) {
            tell();
            return Invalid;
        }
        return inner_ ? inner_->validate(input, position) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    void tell() const
    {
        QString label = field_->accessibleName();
        // A box's own field is named by the box.
        if (label.isEmpty() && qobject_cast<const QComboBox*>(field_->parentWidget()))
            label = field_->parentWidget()->accessibleName();
        if (label.isEmpty())
            label = QStringLiteral("Feltet");
        // textLengthProblem is given maxLength_ + 1 blanks (11 for a limit of 10), a text just
        // over the limit, so it yields its message for this label and limit.
        const QString text = textLengthProblem(label, QString(maxLength_ + 1, QLatin1Char(' ')), maxLength_).value();
        QToolTip::showText(field_->mapToGlobal(QPoint(0, field_->height())), text, field_);
    }

    QLineEdit* field_;
    int maxLength_;
    QPointer<const QValidator> inner_;
};

} // namespace

void limitLength(QLineEdit* field, int maxLength)
{
    // The field's own maximum would cut a longer paste before the limit
    // could refuse it.
    field->setMaxLength(32767);
    field->setValidator(new LengthLimit(field, maxLength));
}

int lengthLimit(const QLineEdit* field)
{
    // Found only while limitLength's validator is still set; after a later setValidator this falls
    // back to maxLength, which limitLength raised to 32767.
    if (const auto* limit = dynamic_cast<const LengthLimit*>(field->validator()))
        return limit->maxLength();
    return field->maxLength();
}

void nameField(QWidget* field, const QString& labelText)
{
    QString name = labelText.trimmed();
    // Only trailing colons are chopped, then blanks trimmed: "Navn ::" becomes "Navn".
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    field->setAccessibleName(name.trimmed());
}

QLabel* labelFor(const QString& text, QWidget* field)
{
    // With no field the label has no parent and no buddy.
    auto* label = new QLabel(text, field ? field->parentWidget() : nullptr);
    if (field) {
        label->setBuddy(field);
        nameField(field, text);
    }
    return label;
}

QString numberedText(const LanguageTexts* texts, int number, const QString& fallback)
{
    QString text;
    if (texts && texts->lookupText(number, &text))
        return text;
    return fallback;
}

bool isFieldEntry(const QEvent* event)
{
    return isUserFocusChange(event, QEvent::FocusIn);
}

bool isFieldExit(const QEvent* event)
{
    return isUserFocusChange(event, QEvent::FocusOut);
}

void keepFocus(QWidget* field)
{
    // The focus may be on its way to another field, which then gets a focus
    // out of its own; a popup's reason keeps it from counting as that
    // field's exit.
    field->setFocus(Qt::PopupFocusReason);
}

void trackText(QLineEdit* edit, QString* target, const bool* quiet)
{
    // The connection lives as long as the edit, so target and quiet must outlive it; quiet is read
    // at each change.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [target, quiet](const QString& text) {
        if (!*quiet)
            *target = text;
    });
}

void setTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

namespace {

// Read-only and passed over by Tab, on the window's background.
template <typename Field>
void lookReadOnly(Field* field)
{
    field->setReadOnly(true);
    // Tab passes over ClickFocus, yet a click still focuses the field so that its text can be
    // selected.
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = field->palette();
    // All three groups get the window's colour, so the field looks the same in an inactive or
    // disabled window.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    field->setPalette(palette);
}

} // namespace

void showReadOnly(QLineEdit* field)
{
    lookReadOnly(field);
}

void showReadOnly(QPlainTextEdit* field)
{
    lookReadOnly(field);
}

void makeReadOnlyGrid(QTableWidget* grid, const QString& accessibleName)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With SelectRows and SingleSelection a click always selects one whole row.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->setAccessibleName(accessibleName);
}

} // namespace vardolin
