#include "OrderTestSupport.h"

#include "masterdata/ContactDialog.h"
#include "masterdata/CustomerCardDialog.h"
#include "masterdata/CustomerChoiceDialog.h"
#include "masterdata/CustomerPickDialog.h"
#include "orders/DeliveryAddressDialog.h"
#include "orders/OrderDatesDialog.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "orders/PackingSlipNoteDialog.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The first child of `parent` of type T with this accessible name.
template <typename T>
T* byName(QWidget* parent, const QString& name)
{
    for (T* child : parent->findChildren<T*>()) {
        if (child->accessibleName() == name)
            return child;
    }
    return nullptr;
}

QPushButton* buttonNamed(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Runs `act` on the next modal dialog as soon as it shows.
void onNextModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(act);
            return;
        }
        act(modal);
    });
}

class OrderScreenTest : public DatabaseTest {
protected:
    OrderScreenTest()
    {
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        state.startet = true;
        addItem(QStringLiteral("80-1"), QStringLiteral("Ekspeditionsgebyr"), 3);
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", "10"}, {"navn", "Stole"}});
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5000"}, {"Byen", "Odense C"}, {"pris", 350.0}});
    }

    void addItem(const QString& number, const QString& name, int type)
    {
        insertRow(db(), QStringLiteral("vare"), {{"vnr", number}, {"vnavn", name}, {"varetype", type}, {"price1", "75,00"}});
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    std::unique_ptr<OrderEditorModule> modulePtr{
        std::make_unique<OrderEditorModule>(db(), state, prompter, loadedTexts(), window, window.commands())};
    OrderEditorModule& module{*modulePtr};

private:
    // The language file, read before the order screen is made (as at start-up).
    const LanguageTexts& loadedTexts()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        return texts;
    }
};

TEST_F(OrderScreenTest, NewOrderOpensTheScreenReadyForTheCustomer)
{
    window.show();
    ASSERT_TRUE(window.runCommand(Command::NewOrder));
    EXPECT_EQ(window.visibleScreen(), Screen::OrderEditor);
    OrderScreen* screen = module.screen();
    EXPECT_TRUE(screen->caption().contains(QStringLiteral("Opret ny ordre")));
    EXPECT_EQ(screen->lineList()->topLevelItemCount(), 1);
    EXPECT_EQ(screen->lineList()->topLevelItem(0)->text(1), "80-1");
    EXPECT_EQ(screen->groupGrid()->rowCount(), 1);
    EXPECT_EQ(byName<QLineEdit>(screen, QStringLiteral("Total"))->text(), "75,00"); // the fee line
    EXPECT_EQ(byName<QLineEdit>(screen, QStringLiteral("Kuverter"))->text(), "0");
    EXPECT_EQ(byName<QComboBox>(screen, QStringLiteral("Prisliste"))->currentText(), "1");
    EXPECT_EQ(byName<QComboBox>(screen, QStringLiteral("Betaling"))->currentText(), "Netto kontant");
    EXPECT_TRUE(byName<QLineEdit>(screen, QStringLiteral("Att."))->isReadOnly());
    for (const char* name : {"Kunde Nr.", "Brugsdato", "Anledning", "R/T.", "Pris for kørsel", "Kunde info"})
        EXPECT_NE(byName<QWidget>(screen, QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(window.focusWidget(), screen->customerNumberField());

    ASSERT_TRUE(window.runCommand(Command::NewQuote));
    EXPECT_TRUE(screen->caption().contains(QStringLiteral("Opret nyt tilbud")));
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewQuote);
    ASSERT_TRUE(window.runCommand(Command::NewCreditNote));
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewCredit);
}

TEST_F(OrderScreenTest, TypingTheUseDateAndLeavingItFillsTheDates)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    QLineEdit* useDate = screen->useDateField();
    useDate->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    useDate->setText(QStringLiteral("15-3-2030"));
    Q_EMIT useDate->textEdited(useDate->text());
    byName<QLineEdit>(screen, QStringLiteral("Anledning"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(useDate->text(), "15-03-2030");
    EXPECT_EQ(module.entry().dates.delivery, QDate(2030, 3, 14));
    EXPECT_EQ(module.entry().dates.returnDate, QDate(2030, 3, 18));
    EXPECT_TRUE(state.orderDatesChanged);
}

TEST_F(OrderScreenTest, TheDatesDialogRefusesAReturnBeforeTheDeliveryAndRestoresOnCancel)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderEntry& entry = module.entry();
    entry.head.useDate = QStringLiteral("15-03-2030");
    state.tom.clear();
    module.editor().useDateLeft();
    OrderDatesDialog* dialog = module.screen()->datesDialog();

    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, dialog);
        dialog->deliveryEdit()->setDate(QDate(2030, 3, 20));
        buttonNamed(dialog, QStringLiteral("OK"))->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    module.screen()->showDatesDialog();
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().back().text, "Returdato ligger før leveringsdato");
    EXPECT_EQ(entry.dates.delivery, QDate(2030, 3, 14));
    EXPECT_EQ(dialog->deliveryEdit()->date(), QDate(2030, 3, 14));
}

TEST_F(OrderScreenTest, ANewCustomerIsCreatedOnTheCard)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    CustomerCardDialog* card = screen->customerCard();
    int shown = 0;
    onNextModal([&](QWidget* modal) {
        ++shown;
        ASSERT_EQ(modal, card);
        EXPECT_EQ(card->windowTitle(), "Opret ny kunde");
        EXPECT_EQ(byName<QLineEdit>(card, QStringLiteral("Kunde Nr."))->text(), "20304050");
        byName<QLineEdit>(card, QStringLiteral("Navn"))->setText(QStringLiteral("Ny Kunde"));
        byName<QLineEdit>(card, QStringLiteral("Adresse"))->setText(QStringLiteral("Gade 1"));
        byName<QLineEdit>(card, QStringLiteral("Post Nr."))->setText(QStringLiteral("5000"));
        byName<QComboBox>(card, QStringLiteral("KundeType"))->setCurrentIndex(1);
        module.entry().contact = {{}, QStringLiteral("Ole"), QStringLiteral("o@x.dk"), QStringLiteral("33")};
        buttonNamed(card, QStringLiteral("Gem"))->click();
    });
    screen->customerNumberField()->setFocus(Qt::TabFocusReason);
    screen->customerNumberField()->setText(QStringLiteral("20304050"));
    module.editor().customerNumberLeft();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM cust WHERE custnr = '20304050'")).toString(), "Ny Kunde");
    EXPECT_EQ(module.entry().head.customer.name, "Ny Kunde");
    EXPECT_EQ(module.entry().head.customer.drivingCharge, "350");
    EXPECT_EQ(screen->customerNumberField()->toolTip(), "Ny Kunde");
}

TEST_F(OrderScreenTest, TheCardsSearchPicksAmongCustomersSharingANumberAndSavesThatOne)
{
    const qint64 first = insertRow(db(), QStringLiteral("cust"), {{"custnr", "555"}, {"navn", "Første"},
                                                                  {"adresse", "A"}, {"ktype", "Privatkunde"}});
    const qint64 second = insertRow(db(), QStringLiteral("cust"), {{"custnr", "555"}, {"navn", "Anden"},
                                                                   {"adresse", "B"}, {"ktype", "Privatkunde"}});
    window.show();
    window.runCommand(Command::NewOrder);
    CustomerCardDialog* card = module.screen()->customerCard();
    module.entry().card.number = QStringLiteral("555");
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, card);
        onNextModal([&](QWidget* pick) {
            CustomerPickDialog* dialog = card->pickDialog();
            ASSERT_EQ(pick, dialog);
            buttonNamed(dialog, QStringLiteral("Søg"))->click();
            ASSERT_EQ(dialog->view()->topLevelItemCount(), 2);
            QTreeWidgetItem* anden = dialog->view()->findItems(QStringLiteral("Anden"), Qt::MatchExactly, 2).value(0);
            ASSERT_NE(anden, nullptr);
            Q_EMIT dialog->view()->itemDoubleClicked(anden, 0);
        });
        buttonNamed(card, QStringLiteral("Søg"))->click();
        EXPECT_EQ(byName<QLineEdit>(card, QStringLiteral("Navn"))->text(), "Anden");
        byName<QLineEdit>(card, QStringLiteral("Navn"))->setText(QStringLiteral("Anden rettet"));
        module.entry().contact = {{}, QStringLiteral("Ole"), QStringLiteral("o@x.dk"), QStringLiteral("33")};
        buttonNamed(card, QStringLiteral("Gem"))->click();
    });
    module.screen()->showCustomerCard();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM cust WHERE id = ?"), {second}).toString(), "Anden rettet");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM cust WHERE id = ?"), {first}).toString(), "Første");
    EXPECT_EQ(module.entry().head.customer.number, "555");
    EXPECT_EQ(module.entry().head.customer.name, "Anden rettet");
}

TEST_F(OrderScreenTest, TheDeliveryAddressDialogDeletesWithALogRow)
{
    window.show();
    window.runCommand(Command::NewOrder);
    module.entry().head.customer.number = QStringLiteral("20304050");
    DeliveryAddressDialog* dialog = module.screen()->deliveryAddressDialog();
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, dialog);
        EXPECT_EQ(dialog->windowTitle(), "Opret ny lev adresse");
        byName<QLineEdit>(dialog, QStringLiteral("Navn"))->setText(QStringLiteral("Festsal"));
        prompter.answer({true});
        buttonNamed(dialog, QStringLiteral("Slet"))->click();
        EXPECT_EQ(byName<QLineEdit>(dialog, QStringLiteral("Navn"))->text(), "");
        dialog->reject();
    });
    module.editor().deliveryAddressButtonClicked();
    EXPECT_FALSE(module.entry().head.separateAddress);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM log")).toInt(), 1);
}

TEST_F(OrderScreenTest, EveryFieldOfTheScreenAndItsDialogsHasAnAccessibleName)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    CustomerCardDialog* card = screen->customerCard();
    const QList<QWidget*> forms{screen,
                                card,
                                card->contactDialog(),
                                card->pickDialog(),
                                card->choiceDialog(),
                                screen->deliveryAddressDialog(),
                                screen->datesDialog(),
                                screen->packingSlipNoteDialog()};
    int fields = 0;
    for (QWidget* form : forms) {
        for (QWidget* field : form->findChildren<QWidget*>()) {
            const bool typedInto = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)
                || qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QTextEdit*>(field)
                || qobject_cast<QPlainTextEdit*>(field)
                || (qobject_cast<QAbstractItemView*>(field) && !qobject_cast<QHeaderView*>(field));
            // The inner parts of a combo box, a date field or the calendar are named by their owner.
            QWidget* owner = field->parentWidget();
            bool inner = false;
            for (QWidget* w = owner; w && w != form; w = w->parentWidget())
                inner = inner || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                    || qobject_cast<QCalendarWidget*>(w);
            if (!typedInto || inner)
                continue;
            ++fields;
            EXPECT_FALSE(field->accessibleName().trimmed().isEmpty())
                << form->objectName().toStdString() << ": " << field->metaObject()->className() << " "
                << field->objectName().toStdString();
        }
    }
    EXPECT_GT(fields, 40);
}

TEST_F(OrderScreenTest, OnTheCardEnterRunsNoButtonAndLeveringOpensTheAddressReadyForInput)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    CustomerCardDialog* card = screen->customerCard();
    DeliveryAddressDialog* address = screen->deliveryAddressDialog();
    module.entry().card.number = QStringLiteral("555");
    bool pickOpened = false;
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, card);
        // Enter in the name field: no search and no save.
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget() == card->pickDialog()) {
                pickOpened = true;
                card->pickDialog()->reject();
            }
        });
        QLineEdit* name = byName<QLineEdit>(card, QStringLiteral("Navn"));
        name->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(name, &enter);
        QApplication::processEvents();
        EXPECT_FALSE(pickOpened);
        EXPECT_TRUE(card->isVisible());

        // "Levering" opens the address over the card without waiting, and it takes input.
        buttonNamed(card, QStringLiteral("Levering"))->click();
        EXPECT_TRUE(address->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), address);
        byName<QLineEdit>(address, QStringLiteral("Navn"))->setText(QStringLiteral("Festsal"));
        address->reject();
        EXPECT_EQ(QApplication::activeModalWidget(), card);
        card->reject();
    });
    screen->showCustomerCard();
    EXPECT_EQ(module.entry().deliveryAddress.name, "Festsal");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 0);
}

TEST_F(OrderScreenTest, SoegPaaInternettetOpensThePhoneLookUpForANumber)
{
    int lookedUp = 0;
    module.setPhoneLookup([&] {
        ++lookedUp;
        module.entry().card.name = QStringLiteral("Fundet på nettet");
    });
    window.show();
    window.runCommand(Command::NewOrder);
    CustomerCardDialog* card = module.screen()->customerCard();
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, card);
        QPushButton* web = buttonNamed(card, QStringLiteral("Søg på internettet"));
        web->click();
        EXPECT_EQ(lookedUp, 0);
        ASSERT_FALSE(prompter.shown().isEmpty());
        EXPECT_EQ(prompter.shown().back().text, "Du skal indtaste telefon nr");
        byName<QLineEdit>(card, QStringLiteral("Kunde Nr."))->setText(QStringLiteral("20304050"));
        web->click();
        EXPECT_EQ(lookedUp, 1);
        EXPECT_EQ(byName<QLineEdit>(card, QStringLiteral("Navn"))->text(), "Fundet på nettet");
        card->reject();
    });
    module.screen()->showCustomerCard();
}

TEST_F(OrderScreenTest, ADrivingChargeChangedFromCodeOrTypedRecomputesTheTotal)
{
    // A new order with its fee line (75,00): the total is that and the driving charge.
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    QLineEdit* totalField = byName<QLineEdit>(screen, QStringLiteral("Total"));

    // The delivery address's post code, taken on Yes.
    module.entry().deliveryAddress.postCode = QStringLiteral("5000");
    prompter.answer({true});
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, screen->deliveryAddressDialog());
        buttonNamed(screen->deliveryAddressDialog(), QStringLiteral("Ok"))->click();
    });
    module.editor().deliveryAddressButtonClicked();
    screen->refresh();
    EXPECT_EQ(byName<QLineEdit>(screen, QStringLiteral("Pris for kørsel"))->text(), "350");
    EXPECT_EQ(totalField->text(), "425,00");

    // Typed by the user.
    byName<QLineEdit>(screen, QStringLiteral("Pris for kørsel"))->setText(QStringLiteral("125"));
    EXPECT_EQ(totalField->text(), "200,00");
    EXPECT_EQ(module.entry().head.total, "200,00");
}

} // namespace
