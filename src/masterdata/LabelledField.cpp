/*
 * Pairs a field with its visible label: labelFor makes the label as the field's sibling and,
 * through nameField, names the field for accessibility after the label's text.
 */
#include "masterdata/LabelledField.h"

#include <QLabel>

namespace vardolin {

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

} // namespace vardolin
