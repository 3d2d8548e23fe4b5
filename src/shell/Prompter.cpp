#include "shell/Prompter.h"

#include "shell/ConfirmDialog.h"

#include <QMessageBox>

namespace vardolin {

bool MessageBoxPrompter::askYesNo(const QString& caption, const QString& text)
{
    return QMessageBox::question(parent_, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

bool MessageBoxPrompter::askYesNoStop(const QString& caption, const QString& text)
{
    return QMessageBox::critical(parent_, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxPrompter::information(const QString& caption, const QString& text)
{
    QMessageBox::information(parent_, caption, text);
}

void MessageBoxPrompter::warning(const QString& caption, const QString& text)
{
    QMessageBox::warning(parent_, caption, text);
}

void MessageBoxPrompter::error(const QString& caption, const QString& text)
{
    QMessageBox::critical(parent_, caption, text);
}

bool MessageBoxPrompter::confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                                 bool defaultOk)
{
    ConfirmDialog dialog(parent_);
    dialog.prepare(caption, firstLine, secondLine, defaultOk);
    return dialog.exec() == ConfirmDialog::Ok;
}

} // namespace vardolin
