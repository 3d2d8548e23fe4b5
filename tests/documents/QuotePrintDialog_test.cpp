// The quote dialog as the user meets it: its template box named and filled
// with the standard template, and Enter that never turns the quote into an
// order.

#include "documents/QuotePrintDialog.h"
#include "orders/WidgetTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Each test gets a fresh temporary home whose data/tilbud folder holds two empty template files.
// The dialog is handed that home through folder(), so the dialog reads from the same place the
// tests write to and delete from.
class QuotePrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The folder has to exist before addTemplate writes into it, because QFile::open does not
        // create missing folders.
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data/tilbud")));
        // Only the names of the templates matter, so the files are left empty. bryllup.rtm is
        // created first, so Standard.rtm being current cannot come from creation order.
        for (const char* name : {"bryllup.rtm", "Standard.rtm"})
            addTemplate(QString::fromLatin1(name));
    }

    void addTemplate(const QString& name)
    {
        QFile file(folder() + QStringLiteral("data/tilbud/") + name);
        // An ASSERT inside this helper only returns from the helper. The failure is still recorded
        // against the running test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The trailing slash matters because callers append "data/..." straight onto this path.
    QString folder() const { return home.path() + QLatin1Char('/'); }

    QTemporaryDir home;
    ScriptedPrompter prompter;
};

TEST_F(QuotePrintDialogTest, TheTemplateBoxIsNamedAndOffersTheStandardTemplateFirst)
{
    QuotePrintDialog dialog(prompter, folder());
    dialog.prepare({{QStringLiteral("Hansen Fest ApS")}, 1});
    QComboBox* box = byName<QComboBox>(&dialog, QStringLiteral("Udskrift"));
    ASSERT_EQ(box, dialog.templateBox());
    bool labelled = false;
    // The box only counts as named if a QLabel reading "Udskrift" has it as its buddy. A matching
    // object name alone is not enough.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labelled = labelled || (label->buddy() == box && label->text() == QStringLiteral("Udskrift"));
    EXPECT_TRUE(labelled);
    EXPECT_EQ(box->currentText(), QStringLiteral("Standard.rtm"));

    // A first "E-Mail" goes ahead with it.
    dialog.mailButton()->click();
    // No prompt is shown, so mailing with the standard template goes ahead without a question.
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(dialog.result().choice, QuoteChoice::Mail);
    EXPECT_EQ(dialog.result().templateName, QStringLiteral("Standard.rtm"));

    // The one chosen last stays chosen; when it is gone, the standard one.
    box->setCurrentIndex(box->findText(QStringLiteral("bryllup.rtm")));
    // Each prepare call reads the templates again. It keeps the last choice while its file still
    // exists and falls back to Standard.rtm once the file is gone.
    dialog.prepare({{QStringLiteral("Hansen Fest ApS")}, 1});
    EXPECT_EQ(box->currentText(), QStringLiteral("bryllup.rtm"));
    ASSERT_TRUE(QFile::remove(folder() + QStringLiteral("data/tilbud/bryllup.rtm")));
    dialog.prepare({{QStringLiteral("Hansen Fest ApS")}, 1});
    EXPECT_EQ(box->currentText(), QStringLiteral("Standard.rtm"));
}

TEST_F(QuotePrintDialogTest, TheCustomerBoxLooksReadOnly)
{
    QuotePrintDialog dialog(prompter, folder());
    auto* customer = byName<QPlainTextEdit>(&dialog, QStringLiteral("Kunde"));
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->isReadOnly());
    // A Base colour equal to Window gives the read-only edit the dialog's own background, so it
    // does not look like an input field.
    EXPECT_EQ(customer->palette().color(QPalette::Base), customer->palette().color(QPalette::Window));
}

TEST_F(QuotePrintDialogTest, EnterNeverMakesTheQuoteAnOrder)
{
    QuotePrintDialog dialog(prompter, folder());
    dialog.prepare({{QStringLiteral("Hansen Fest ApS")}, 1});
    dialog.show();
    // Default-button handling only applies to a shown dialog, so pending events are processed
    // before any keys are sent.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.toOrderButton()->isDefault());
    // Each field takes focus in turn and receives both Return and Enter. The class name in each
    // message tells which field let a key through.
    for (QWidget* field : {static_cast<QWidget*>(dialog.copiesBox()), static_cast<QWidget*>(dialog.templateBox()),
                           static_cast<QWidget*>(dialog.toOrderButton())}) {
        field->setFocus();
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(field, &press);
        }
        EXPECT_NE(dialog.result().choice, QuoteChoice::ToOrder) << field->metaObject()->className();
        // A still-visible dialog shows that the key neither chose "to order" nor accepted the
        // dialog in some other way.
        EXPECT_TRUE(dialog.isVisible()) << field->metaObject()->className();
    }
    // Only its own button does it.
    dialog.toOrderButton()->click();
    EXPECT_EQ(dialog.result().choice, QuoteChoice::ToOrder);
}

TEST_F(QuotePrintDialogTest, SheetsThatAreNoWholeNumberStopThePrint)
{
    QuotePrintDialog dialog(prompter, folder());
    dialog.prepare({{QStringLiteral("Hansen Fest ApS")}, 1});
    // "1e9" is a number a float parser would accept, but it is not a whole number from 0 to 99.
    dialog.copiesBox()->setText(QStringLiteral("1e9"));
    dialog.printButton()->click();
    EXPECT_EQ(dialog.result().choice, QuoteChoice::Closed);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text,
              QStringLiteral("\"Antal ark\" skal være et helt tal fra 0 til 99: \"1e9\" kan ikke bruges."));
    // The rejected text is left in the box so the user can correct it. The second click then
    // prints with 3 copies.
    EXPECT_EQ(dialog.copiesBox()->text(), QStringLiteral("1e9"));

    dialog.copiesBox()->setText(QStringLiteral("3"));
    dialog.printButton()->click();
    EXPECT_EQ(dialog.result().choice, QuoteChoice::Print);
    EXPECT_EQ(dialog.result().copies, 3);
}

} // namespace
