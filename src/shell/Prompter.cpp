/*
 * Puts the program's questions and messages to the user as modal QMessageBox windows over the
 * stored parent. Every box shows its text as plain text. confirm instead runs a ConfirmDialog over
 * the same parent.
 */
#include "shell/Prompter.h"

#include "shell/ConfirmDialog.h"

#include <QMessageBox>

namespace vardolin {

namespace {

// A message box whose text is shown as it stands: a message quotes names,
// addresses and server texts that may hold "<" and ">", which the toolkit
// would otherwise take for markup and show as nothing.
QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // NoButton leaves Qt's own choice of default button in place.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // exec blocks until the box closes, and its result is cast back to the button that was
    // pressed.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

bool MessageBoxPrompter::askYesNo(const QString& caption, const QString& text)
{
    // No is the default, so Enter answers No, and only an explicit Yes gives true.
    return showMessage(parent_, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::No)
        == QMessageBox::Yes;
}

bool MessageBoxPrompter::askYesNoStop(const QString& caption, const QString& text)
{
    // This is askYesNo with the critical icon, and No is still the default.
    return showMessage(parent_, QMessageBox::Critical, caption, text, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxPrompter::information(const QString& caption, const QString& text)
{
    showMessage(parent_, QMessageBox::Information, caption, text);
}

void MessageBoxPrompter::warning(const QString& caption, const QString& text)
{
    showMessage(parent_, QMessageBox::Warning, caption, text);
}

void MessageBoxPrompter::error(const QString& caption, const QString& text)
{
    showMessage(parent_, QMessageBox::Critical, caption, text);
}

bool MessageBoxPrompter::confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                                 bool defaultOk)
{
    ConfirmDialog dialog(parent_);
    dialog.prepare(caption, firstLine, secondLine, defaultOk);
    // Any result but Ok, including a window closed without a choice, gives false.
    return dialog.exec() == ConfirmDialog::Ok;
}

} // namespace vardolin
