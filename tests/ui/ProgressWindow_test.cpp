// The progress window of long jobs never covers a question or message: it
// stands aside while one is open and comes back when the job goes on.

#include "shell/ProgressWindow.h"
#include "shell/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace vardolin;

namespace {

// What the screen holds while the prompter's dialog is open (after `wait`
// milliseconds of the dialog's own event loop); the dialog is then closed.
struct WhileAsked {
    QString dialogClass;
    bool dialogModal = false;
    bool progressShown = true;
};

WhileAsked whileAsked(const ProgressWindow& progress, const std::function<void()>& ask, int wait = 0)
{
    WhileAsked seen;
    QTimer::singleShot(0, [&] {
        if (wait > 0) {
            QEventLoop loop;
            QTimer::singleShot(wait, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            seen.dialogClass = QString::fromLatin1(modal->metaObject()->className());
            seen.dialogModal = modal->isModal() && modal != &progress;
        }
        seen.progressShown = progress.isVisible();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    ask();
    return seen;
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        window.show();
    }

    QWidget window;
    MessageBoxPrompter prompter{&window};
};

TEST_F(ProgressWindowTest, QuestionsAndMessagesAreNeverCoveredAndTheWindowComesBack)
{
    ProgressWindow progress(QStringLiteral("Batch udskriv"), QStringLiteral("Udskriver de valgte ordrer ..."), &window);
    progress.setMinimumDuration(0);
    const std::function<void()> asks[] = {
        [&] { prompter.askYesNo(QStringLiteral("E-mail"), QStringLiteral("Blev e-mailen sendt?")); },
        [&] { prompter.information(QStringLiteral("Batch udskriv"), QStringLiteral("Der mangler en adresse")); },
        [&] { prompter.warning(QStringLiteral("Batch udskriv"), QStringLiteral("Skabelonen findes ikke")); },
        [&] { prompter.error(QStringLiteral("Batch udskriv"), QStringLiteral("Kan ikke udskrive")); },
        [&] { prompter.confirm(QStringLiteral("Tilbud til ordre"), QStringLiteral("Skal tilbuddet udskrives?"),
                               QString(), true); },
    };
    int done = 0;
    for (const auto& ask : asks) {
        progress.setProgress(done++, 6);
        ASSERT_TRUE(progress.isVisible()) << done;
        const WhileAsked seen = whileAsked(progress, ask);
        EXPECT_TRUE(seen.dialogModal) << done << " " << seen.dialogClass.toStdString();
        EXPECT_FALSE(seen.progressShown) << done;
    }
    progress.setProgress(done, 6);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.bar()->value(), 5);
}

TEST_F(ProgressWindowTest, ItNeverComesUpByItselfWhileAQuestionWaits)
{
    ProgressWindow progress(QStringLiteral("Batch udskriv"), QStringLiteral("Udskriver de valgte ordrer ..."), &window);
    progress.setMinimumDuration(100);
    progress.setProgress(0, 3);
    EXPECT_FALSE(progress.isVisible());
    // The user takes longer to answer than the window's delay.
    const WhileAsked seen = whileAsked(
        progress, [&] { prompter.askYesNo(QStringLiteral("E-mail"), QStringLiteral("Blev e-mailen sendt?")); }, 300);
    EXPECT_TRUE(seen.dialogModal);
    EXPECT_FALSE(seen.progressShown);
    progress.setProgress(1, 3);
    EXPECT_TRUE(progress.isVisible());
    // It blocks the window behind it, and is not closed from its frame.
    EXPECT_EQ(progress.windowModality(), Qt::WindowModal);
    progress.close();
    EXPECT_TRUE(progress.isVisible());
}

// A job that blocks the window's thread still takes the user's "Afbryd":
// the window notes it while the job reports its progress, and the job stops.
TEST_F(ProgressWindowTest, CancelIsTakenWhileTheJobRunsAndItsTextFollowsTheJob)
{
    ProgressWindow progress(QStringLiteral("Opret forcast"), QStringLiteral("Opretter forcast ..."), &window);
    progress.setMinimumDuration(0);
    progress.setCancellable();
    ASSERT_NE(progress.cancelButton(), nullptr);
    EXPECT_EQ(progress.cancelButton()->text(), QStringLiteral("Afbryd"));
    QTimer::singleShot(100, [&] { progress.cancelButton()->click(); });
    int steps = 0;
    for (; steps < 1000 && !progress.cancelled(); ++steps) {
        progress.setText(QStringLiteral("Venter (forsøg %1)").arg(steps + 1));
        progress.setProgress(0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(progress.cancelled());
    EXPECT_LT(steps, 1000);
    EXPECT_EQ(progress.findChild<QLabel*>()->text(), QStringLiteral("Venter (forsøg %1)").arg(steps));
}

} // namespace
