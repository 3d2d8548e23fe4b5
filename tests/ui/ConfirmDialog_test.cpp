/*
 * Drives the confirmation dialog through its real modal loop. Each test prepares the dialog, then
 * runWith queues the checks and key presses on a zero-delay timer so that they run inside exec(),
 * and the test compares exec()'s result with the dialog's Ok or Cancel code. The checks cover
 * which button starts with the focus, Enter, the arrow keys, closing the window, Escape and which
 * text lines are shown. One dialog object is prepared and run more than once, so a later prepare
 * must replace what an earlier one showed.
 */
#include "shell/ConfirmDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vardolin;

namespace {

// Shows the dialog modally, runs `act` on it once it is up, and gives exec()'s result.
int runWith(ConfirmDialog& dialog, const std::function<void()>& act)
{
    // The zero-delay timer fires only after exec() has started its event loop, so act sees the
    // dialog up; act must end the dialog itself (a click, a key, close or reject), or exec() would
    // not return.
    QTimer::singleShot(0, [&] {
        act();
    });
    return dialog.exec();
}

void press(QWidget* target, int key)
{
    // Only a key press is sent, no release; sendEvent delivers it at once, so the next line
    // already sees its effect.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

TEST(ConfirmDialog, TheDefaultButtonHasTheFocusAndEnterPressesIt)
{
    struct Case {
        bool defaultOk;
        int result;
    };
    // Each case pairs the last argument of prepare, which picks the default button, with the code
    // exec() must give when Enter is pressed on the focused widget.
    for (const Case c : {Case{true, ConfirmDialog::Ok}, Case{false, ConfirmDialog::Cancel}}) {
        ConfirmDialog dialog;
        dialog.prepare(QStringLiteral("Varene er retur"), QStringLiteral("Er varene kommet retur?"), QString(),
                       c.defaultOk);
        const int result = runWith(dialog, [&] {
            EXPECT_EQ(dialog.windowTitle(), "Varene er retur");
            QWidget* focused = dialog.focusWidget();
            EXPECT_EQ(focused, c.defaultOk ? dialog.okButton() : dialog.cancelButton());
            press(focused, Qt::Key_Return);
        });
        EXPECT_EQ(result, c.result);
    }
}

TEST(ConfirmDialog, ArrowsMoveTheFocusAndAClosedWindowIsAfbryd)
{
    ConfirmDialog dialog;
    dialog.prepare(QStringLiteral("Slet ordrelinje"), QStringLiteral("Vil du slette den valgte ordrelinje?"),
                   QString(), false);
    int result = runWith(dialog, [&] {
        // With Cancel as the default the focus starts on Cancel; Left moves it to Ok and Right
        // moves it back.
        press(dialog.focusWidget(), Qt::Key_Left);
        EXPECT_EQ(dialog.focusWidget(), dialog.okButton());
        press(dialog.focusWidget(), Qt::Key_Right);
        EXPECT_EQ(dialog.focusWidget(), dialog.cancelButton());
        press(dialog.focusWidget(), Qt::Key_Left);
        dialog.okButton()->click();
    });
    EXPECT_EQ(result, ConfirmDialog::Ok);

    // The dialog is run again without a new prepare; closing its window and pressing Escape both
    // give Cancel.
    result = runWith(dialog, [&] { dialog.close(); });
    EXPECT_EQ(result, ConfirmDialog::Cancel);
    result = runWith(dialog, [&] { press(dialog.focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(result, ConfirmDialog::Cancel);
}

TEST(ConfirmDialog, ShowsBothLinesAndHidesAnEmptySecondLine)
{
    ConfirmDialog dialog;
    dialog.prepare(QStringLiteral("Varen findes"), QStringLiteral("Varen er allerede på ordren."),
                   QStringLiteral("Tryk Ok for at tilføje den igen."), false);
    runWith(dialog, [&] {
        QStringList shown;
        // Only labels that are visible and hold text are counted, so a hidden or empty second-line
        // label stays out of the list.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                shown << label->text();
        }
        EXPECT_EQ(shown, QStringList({"Varen er allerede på ordren.", "Tryk Ok for at tilføje den igen."}));
        dialog.reject();
    });
    // Preparing again with an empty second line must leave a single visible text label, so the
    // second line from the first prepare must not stay shown.
    dialog.prepare(QStringLiteral("Slet"), QStringLiteral("Slet?"), QString(), false);
    runWith(dialog, [&] {
        int visible = 0;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            visible += label->isVisible() && !label->text().isEmpty() ? 1 : 0;
        EXPECT_EQ(visible, 1);
        dialog.reject();
    });
}

} // namespace
