#include "shell/Prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace vardolin;

namespace {

struct Shown {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Runs `ask`, reads the message box it shows and answers it with `answer`.
Shown whileShown(const std::function<void()>& ask, QMessageBox::StandardButton answer)
{
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.title = box->windowTitle();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown.text = label->text();
        shown.format = label->textFormat();
        box->button(answer)->click();
    });
    ask();
    return shown;
}

} // namespace

// A message quotes what users and other programs wrote (an item's name from
// the web shop, an address, a server's text): what looks like markup is
// shown as written, never taken for markup and shown as nothing.
TEST(MessageBoxPrompter, ShowsTextThatLooksLikeMarkupAsItStands)
{
    QWidget window;
    window.show();
    MessageBoxPrompter prompter{&window};
    const QString text = QStringLiteral("Der vil opstå manko på <p>Klapstol</p>, <Bord 80 x 120>");
    ASSERT_TRUE(Qt::mightBeRichText(text));

    bool no = true;
    bool yes = false;
    const struct {
        std::function<void()> ask;
        QMessageBox::StandardButton button;
    } cases[] = {
        {[&] { prompter.information(QStringLiteral("Web ordre"), text); }, QMessageBox::Ok},
        {[&] { prompter.warning(QStringLiteral("Web ordre"), text); }, QMessageBox::Ok},
        {[&] { prompter.error(QStringLiteral("Web ordre"), text); }, QMessageBox::Ok},
        {[&] { no = prompter.askYesNo(QStringLiteral("Web ordre"), text); }, QMessageBox::No},
        {[&] { yes = prompter.askYesNoStop(QStringLiteral("Web ordre"), text); }, QMessageBox::Yes},
    };
    int index = 0;
    for (const auto& c : cases) {
        const Shown shown = whileShown(c.ask, c.button);
        EXPECT_EQ(shown.title, QStringLiteral("Web ordre")) << index;
        EXPECT_EQ(shown.text, text) << index;
        EXPECT_EQ(shown.format, Qt::PlainText) << index;
        ++index;
    }
    EXPECT_FALSE(no);
    EXPECT_TRUE(yes);
}
