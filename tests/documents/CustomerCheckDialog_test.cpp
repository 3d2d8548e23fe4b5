/*
 * Tests of the customer check dialog against a test database. Each test scripts the modal dialog
 * through onNextModal, which runs while runFor holds the dialog open. The script finds fields by
 * their labels, edits them and presses save or cancel, and the test then reads the order row in
 * mainordre. The dialog works over a CustomerCheck built on the same database, state, prompter and
 * texts, so a refused save shows up as a prompter message while the dialog stays open.
 */
#include "documents/CustomerCheck.h"
#include "documents/CustomerCheckDialog.h"
#include "orders/WidgetTestSupport.h"
#include "shell/AppState.h"
#include "shell/LabelledField.h"
#include "shell/Texts.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class CustomerCheckDialogTest : public DatabaseTest {
protected:
    // Loads the Danish texts, then adds customer 20456789 with an address and an EAN, and order
    // 1001 for that customer. The order head is given no address of its own here, so a check is
    // due for it.
    void SetUp() override
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Hansen Fest ApS"),
                           .address = QStringLiteral("Vestergade 12"), .postnr = QStringLiteral("8000"),
                           .town = QStringLiteral("Aarhus C"), .ean = QStringLiteral("5790000123456")});
        orderId = addOrderHead(db(), {.ordrenr = QStringLiteral("1001"), .custnr = QStringLiteral("20456789"),
                                      .name = QStringLiteral("Hansen")});
    }

    // Every column of the order row, in column order, so the whole row can be compared before and
    // after.
    QVariantList row()
    {
        QSqlQuery query = db().exec(QStringLiteral("SELECT * FROM mainordre WHERE ID = ?"), {orderId});
        EXPECT_TRUE(query.next());
        QVariantList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i));
        return values;
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    // check is declared before dialog because members are built in declaration order and dialog is
    // given check.
    CustomerCheck check{db(), state, prompter, texts};
    CustomerCheckDialog dialog{check, prompter, texts};
    qint64 orderId = 0;
};

TEST_F(CustomerCheckDialogTest, AfbrydAfterAFailedCheckLeavesTheOrderAsItWas)
{
    const QVariantList before = row();
    QStringList shownTexts;
    // onNextModal runs this while runFor holds the dialog open modally, so the clicks below happen
    // inside that call.
    onNextModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &dialog);
        EXPECT_EQ(byName<QLineEdit>(&dialog, QStringLiteral("Navn"))->text(), QStringLiteral("Hansen Fest ApS"));
        // An edit that must not reach the row, because the dialog ends with cancel.
        byName<QLineEdit>(&dialog, QStringLiteral("Adresse"))->setText(QStringLiteral("Østergade 1"));
        // An EAN without an invoice e-mail: refused, the check stays open.
        dialog.saveButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        for (const auto& shown : prompter.shown())
            shownTexts.append(shown.text);
        dialog.cancelButton()->click();
    });
    // runFor is expected to return true after a cancel as well. The end of the next test shows
    // false only where no check is due.
    EXPECT_TRUE(dialog.runFor(orderId));
    EXPECT_EQ(shownTexts, QStringList{QStringLiteral("Der skal skrives en faktura mail")});
    EXPECT_EQ(row(), before);
}

TEST_F(CustomerCheckDialogTest, JaGemWritesWhatTheFieldsHoldAndCloses)
{
    onNextModal([&](QWidget*) {
        byName<QLineEdit>(&dialog, QStringLiteral("Fak. E-mail"))->setText(QStringLiteral("bogholderi@hansen.dk"));
        byName<QLineEdit>(&dialog, QStringLiteral("Rek. Nr."))->setText(QStringLiteral("R-7"));
        // Att. is given a name the customer has no contact of, so attnr is written empty.
        byName<QComboBox>(&dialog, QStringLiteral("Att."))->setEditText(QStringLiteral("Ukendt"));
        dialog.saveButton()->click();
    });
    EXPECT_TRUE(dialog.runFor(orderId));
    EXPECT_FALSE(dialog.isVisible());
    QSqlQuery query = db().exec(
        QStringLiteral("SELECT Oadresse, navn, fakmail, Orek, attnr FROM mainordre WHERE ID = ?"), {orderId});
    ASSERT_TRUE(query.next());
    // The address comes from the customer, as the dialog prefilled it. The name is the customer's
    // full name, not the order's shorter one.
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("Vestergade 12"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("Hansen Fest ApS"));
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("bogholderi@hansen.dk"));
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("R-7"));
    EXPECT_EQ(query.value(4).toString(), QString());

    // The order has an address of its own now: no check.
    EXPECT_FALSE(dialog.runFor(orderId));
}

TEST_F(CustomerCheckDialogTest, FieldsTakeNoMoreThanTheirColumns)
{
    const std::pair<const char*, int> lengths[] = {
        {"Kunde Nr.", 30}, {"Navn", 150}, {"c/o", 150},     {"Adresse", 150},     {"Post Nr.", 10},
        {"By", 100},       {"EAN", 20},   {"Rek. Nr.", 50}, {"Telefon", 30},      {"Fax", 30},
        {"Mobil", 30},     {"E-mail", 150}, {"Fak. E-mail", 150},
    };
    // Each labelled field must refuse text longer than the given length.
    for (const auto& [label, length] : lengths) {
        QLineEdit* edit = byName<QLineEdit>(&dialog, QString::fromUtf8(label));
        ASSERT_TRUE(edit) << label;
        EXPECT_EQ(lengthLimit(edit), length) << label;
    }
    // Att. is an editable combo box, so its limit sits on the combo's own line edit.
    EXPECT_EQ(lengthLimit(byName<QComboBox>(&dialog, QStringLiteral("Att."))->lineEdit()), 150);
}

} // namespace
