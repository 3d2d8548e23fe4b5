#include "shell/LabelledField.h"

#include "shell/Texts.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace vardolin {

namespace {

bool isUserFocusChange(const QEvent* event, QEvent::Type type)
{
    if (event->type() != type)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

void nameField(QWidget* field, const QString& labelText)
{
    QString name = labelText.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    field->setAccessibleName(name.trimmed());
}

QLabel* labelFor(const QString& text, QWidget* field)
{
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
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = field->palette();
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
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->setAccessibleName(accessibleName);
}

} // namespace vardolin
