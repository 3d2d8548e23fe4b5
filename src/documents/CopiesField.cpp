/*
 * Builds and reads the sheet-count field: the text is kept as typed, up to 10 characters, and
 * parsed to 0..maxCopies only when read.
 */
#include "documents/CopiesField.h"

#include "shell/LabelledField.h"
#include "shell/Numbers.h"

#include <QLineEdit>

#include <algorithm>

namespace vardolin {

QLineEdit* newCopiesField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    limitLength(field, 10);
    field->setMaximumWidth(70);
    return field;
}

void setCopies(QLineEdit* field, int copies)
{
    // Clamped, so 150 shows 99 and -1 shows 0.
    field->setText(QString::number(std::clamp(copies, 0, maxCopies)));
}

std::optional<int> copiesIn(const QLineEdit* field)
{
    return parseWholeNumber(field->text(), 0, maxCopies);
}

std::optional<QString> copiesProblem(const QLineEdit* field, const QString& label)
{
    if (copiesIn(field))
        return std::nullopt;
    return wholeNumberProblemText(label, field->text(), 0, maxCopies);
}

} // namespace vardolin
