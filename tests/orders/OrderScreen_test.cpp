/*
 * Drives the order editor's screen and its dialogs through a real main window backed by a test
 * database, checking what each user action leaves in the order entry, on screen and in the tables.
 * Each test builds the fixture, shows the window, usually runs the new-order command, then acts on
 * widgets found by accessible name or through the screen's accessors. Modal dialogs are handled by
 * callbacks registered with onNextModal before the call that opens them, so they act while the
 * dialog is open. Messages go to a scripted prompter, which records what was shown and hands out
 * queued answers.
 */
#include "OrderTestSupport.h"
#include "WidgetTestSupport.h"

#include "masterdata/ContactDialog.h"
#include "masterdata/CustomerCardDialog.h"
#include "masterdata/CustomerChoiceDialog.h"
#include "masterdata/CustomerPickDialog.h"
#include "orders/DeliveryAddressDialog.h"
#include "orders/LineEditDialog.h"
#include "orders/LineListPanel.h"
#include "orders/OrderDatesDialog.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "orders/PackingSlipNoteDialog.h"
#include "shell/LabelledField.h"
#include "shell/MainWindow.h"
#include "shell/Ribbon.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Types `text` key by key into the field that has the focus, as a user would.
void typeKeys(QWidget* field, const QString& text)
{
    // Each character goes as its own key press with key code 0 and the character as the event
    // text, so the field's key handling runs for every key, unlike setText; the event goes
    // straight to `field`, whatever widget has the focus.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Moves the focus from field to field as the Tab key does.
void tabTo(QWidget* field)
{
    // TabFocusReason makes the change look like keyboard navigation; processing events afterwards
    // lets the old field's focus-out checks, and any message they raise, finish before the caller
    // looks at the result.
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Members are built in declaration order, so the state, texts, prompter and window exist before
// the module that is given references to them. The constructor body runs after the module is built
// and adds the rows the tests rely on: the fee item 80-1 at 75,00, one item group, and post code
// 5000 with a price of 350.
class OrderScreenTest : public DatabaseTest {
protected:
    OrderScreenTest()
    {
        // Set after the window and module are built; the gemvare check in the last test filters
        // its rows by this id.
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        state.startUpDone = true;
        // A new order opens with this item as its single fee line, as the first test checks.
        addItem(QStringLiteral("80-1"), QStringLiteral("Ekspeditionsgebyr"), 3);
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", "10"}, {"navn", "Stole"}});
        // This price of 350 is what later shows up as a customer's driving charge "350".
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5000"}, {"Byen", "Odense C"}, {"pris", 350.0}});
    }

    void addItem(const QString& number, const QString& name, int type)
    {
        // Every item added this way gets its price 1 as the text "75,00" with a decimal comma.
        insertRow(db(), QStringLiteral("vare"), {{"vnr", number}, {"vnavn", name}, {"varetype", type}, {"price1", "75,00"}});
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    // loadedTexts() runs inside this initializer, so the language file is loaded before the module
    // and its screen are made. A unique_ptr plus a reference lets tests write `module.` while the
    // object lives on the heap; members are destroyed in reverse order, so `texts`, `window` and
    // `state` outlive it.
    std::unique_ptr<OrderEditorModule> modulePtr{
        std::make_unique<OrderEditorModule>(db(), state, prompter, loadedTexts(), window, window.commands())};
    OrderEditorModule& module{*modulePtr};

private:
    // The language file, read before the order screen is made (as at start-up).
    const LanguageTexts& loadedTexts()
    {
        // The returned reference is to the member itself, so it stays valid for as long as the
        // fixture lives.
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
    // Each of these names must resolve to a widget; the name is streamed into the failure message
    // to show which one is missing.
    for (const char* name : {"Kunde Nr.", "Brugsdato", "Anledning", "R/T.", "Pris for kørsel", "Kunde info"})
        EXPECT_NE(byName<QWidget>(screen, QString::fromUtf8(name)), nullptr) << name;
    // The focus lands on the customer number, so the user can type it straight away.
    EXPECT_EQ(window.focusWidget(), screen->customerNumberField());

    ASSERT_TRUE(window.runCommand(Command::NewQuote));
    EXPECT_TRUE(screen->caption().contains(QStringLiteral("Opret nyt tilbud")));
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewQuote);
    ASSERT_TRUE(window.runCommand(Command::NewCreditNote));
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewCredit);
}

// "Brug Afdelinger" switched on the settings screen shows or hides the
// department box "Afdeling" with its label, as the departments in use do
// when the screen loads them.
TEST_F(OrderScreenTest, TheDepartmentBoxAndItsLabelShowAsDepartmentsAreSwitched)
{
    // Departments switched on in setup with one department present, so the new order's screen
    // shows the box when it loads.
    db().exec(QStringLiteral("UPDATE setup SET afdeling = 1"));
    insertRow(db(), QStringLiteral("afdelinger"), {{"afdeling", "Odense"}});
    window.show();
    ASSERT_TRUE(window.runCommand(Command::NewOrder));
    OrderScreen* screen = module.screen();
    QComboBox* box = byName<QComboBox>(screen, QStringLiteral("Afdeling"));
    ASSERT_NE(box, nullptr);
    QLabel* label = nullptr;
    // The label is found as the QLabel whose buddy is the box; if several match, the last one
    // wins.
    for (QLabel* candidate : screen->findChildren<QLabel*>())
        if (candidate->buddy() == box)
            label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(label->isVisible());

    screen->setDepartmentsShown(false);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(label->isVisible());
    screen->setDepartmentsShown(true);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(label->isVisible());

    // Not in use: loading the departments hides both.
    db().exec(QStringLiteral("UPDATE setup SET afdeling = 0"));
    // loadDepartments reads setup again; with the flag 0 it hides both box and label rather than
    // just emptying the box.
    screen->loadDepartments();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(label->isVisible());
}

TEST_F(OrderScreenTest, TypingTheUseDateAndLeavingItFillsTheDates)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    QLineEdit* useDate = screen->useDateField();
    // Focused first so that moving away later is a real focus-out; textEdited is emitted by hand
    // because setText does not emit it, and it marks the value as typed.
    useDate->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    useDate->setText(QStringLiteral("15-3-2030"));
    Q_EMIT useDate->textEdited(useDate->text());
    // Moving the focus on is the leave that fills the dates: "15-3-2030" is padded to
    // "15-03-2030", delivery becomes 14 March (one day earlier), return 18 March (three days
    // later), and the dates-changed flag is set.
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
    // With the use date on the entry and useDateFilledOnEntry false, useDateLeft fills delivery
    // 14-03-2030 and return 18-03-2030, which the dialog then starts from.
    state.useDateFilledOnEntry = false;
    module.editor().useDateLeft();
    OrderDatesDialog* dialog = module.screen()->datesDialog();

    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, dialog);
        // Delivery 20-03-2030 falls after the return 18-03-2030, so OK shows the message and
        // leaves the dialog open; reject then cancels it.
        dialog->deliveryEdit()->setText(QStringLiteral("20-03-2030"));
        buttonNamed(dialog, QStringLiteral("OK"))->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    module.screen()->showDatesDialog();
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().back().text, "Returdato ligger før leveringsdato");
    // Cancelling puts back both the entry's delivery date and the field's text, 14-03-2030.
    EXPECT_EQ(entry.dates.delivery, QDate(2030, 3, 14));
    EXPECT_EQ(dialog->deliveryEdit()->text(), "14-03-2030");
}

TEST_F(OrderScreenTest, ANewCustomerIsCreatedOnTheCard)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    // The card object exists before it is shown, so the callback can compare it with the modal.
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
        // The contact is put on the entry directly, without going through the contact dialog.
        module.entry().contact = {{}, QStringLiteral("Ole"), QStringLiteral("o@x.dk"), QStringLiteral("33")};
        buttonNamed(card, QStringLiteral("Gem"))->click();
    });
    // Leaving a number that cust does not hold opens the card titled for a new customer with that
    // number filled in; saving inserts the row, copies the customer into the order head, takes the
    // driving charge 350 from post code 5000 and sets the number field's tooltip to the name.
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
    // Both rows share number 555 and differ only by id, so saving must reach the picked row by its
    // id, not by the number.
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
        // Registered before "Søg" is clicked on the card, so this inner handler runs when the pick
        // dialog opens inside the card's own modal call.
        onNextModal([&](QWidget* pick) {
            CustomerPickDialog* dialog = card->pickDialog();
            ASSERT_EQ(pick, dialog);
            buttonNamed(dialog, QStringLiteral("Søg"))->click();
            ASSERT_EQ(dialog->view()->topLevelItemCount(), 2);
            // Column 2 holds the name; value(0) yields null when nothing matches, which the next
            // assert catches.
            QTreeWidgetItem* anden = dialog->view()->findItems(QStringLiteral("Anden"), Qt::MatchExactly, 2).value(0);
            ASSERT_NE(anden, nullptr);
            // A double-click picks the row and closes the pick dialog, loading that customer into
            // the card.
            Q_EMIT dialog->view()->itemDoubleClicked(anden, 0);
        });
        buttonNamed(card, QStringLiteral("Søg"))->click();
        EXPECT_EQ(byName<QLineEdit>(card, QStringLiteral("Navn"))->text(), "Anden");
        byName<QLineEdit>(card, QStringLiteral("Navn"))->setText(QStringLiteral("Anden rettet"));
        module.entry().contact = {{}, QStringLiteral("Ole"), QStringLiteral("o@x.dk"), QStringLiteral("33")};
        buttonNamed(card, QStringLiteral("Gem"))->click();
    });
    module.screen()->showCustomerCard();
    // Only the picked row is renamed; the other keeps "Første".
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM cust WHERE id = ?"), {second}).toString(), "Anden rettet");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM cust WHERE id = ?"), {first}).toString(), "Første");
    EXPECT_EQ(module.entry().head.customer.number, "555");
    EXPECT_EQ(module.entry().head.customer.name, "Anden rettet");
}

TEST_F(OrderScreenTest, TheDeliveryAddressDialogDeletesWithALogRow)
{
    window.show();
    window.runCommand(Command::NewOrder);
    // A customer number on the head gives the address dialog a customer; it opens titled for a new
    // address.
    module.entry().head.customer.number = QStringLiteral("20304050");
    DeliveryAddressDialog* dialog = module.screen()->deliveryAddressDialog();
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, dialog);
        EXPECT_EQ(dialog->windowTitle(), "Opret ny lev adresse");
        byName<QLineEdit>(dialog, QStringLiteral("Navn"))->setText(QStringLiteral("Festsal"));
        // The queued Yes is returned to the next question, the one raised by Slet; the delete then
        // empties the fields, writes one log row and leaves the order without a separate address.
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
            // Typed-into controls are line edits, combo boxes, spin boxes, both kinds of text edit
            // and item views; header views are item views too but are left out as parts of a table
            // or tree.
            const bool typedInto = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)
                || qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QTextEdit*>(field)
                || qobject_cast<QPlainTextEdit*>(field)
                || (qobject_cast<QAbstractItemView*>(field) && !qobject_cast<QHeaderView*>(field));
            // The inner parts of a combo box, a date field or the calendar are named by their owner.
            QWidget* owner = field->parentWidget();
            bool inner = false;
            // Walks up from the parent to the form; anything inside a combo box, a spin box (date
            // edits are spin boxes) or a calendar is skipped, since its owner carries the name.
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
    // The lower bound keeps the loop from passing when the lookups find few or no fields.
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
        // A real Return key press; in a dialog Return usually triggers the default button, which
        // here must neither search nor save.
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
    // The name typed into the address is kept on the entry, while cust stays empty because the
    // card was never saved.
    EXPECT_EQ(module.entry().deliveryAddress.name, "Festsal");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 0);
}

TEST_F(OrderScreenTest, SoegPaaInternettetOpensThePhoneLookUpForANumber)
{
    int lookedUp = 0;
    // The lookup is set to a counter that writes a name into the card entry; the card must then
    // show that name.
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
        // With the number field empty the lookup does not run and the prompter shows a message
        // instead.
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
    // With the delivery address's post code 5000 and the queued Yes, Ok takes that post code's
    // price 350 as the driving charge: 350 plus the fee line's 75,00 gives 425,00.
    prompter.answer({true});
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, screen->deliveryAddressDialog());
        buttonNamed(screen->deliveryAddressDialog(), QStringLiteral("Ok"))->click();
    });
    module.editor().deliveryAddressButtonClicked();
    // refresh pulls the entry back into the screen's widgets.
    screen->refresh();
    EXPECT_EQ(byName<QLineEdit>(screen, QStringLiteral("Pris for kørsel"))->text(), "350");
    EXPECT_EQ(totalField->text(), "425,00");

    // Typed by the user.
    byName<QLineEdit>(screen, QStringLiteral("Pris for kørsel"))->setText(QStringLiteral("125"));
    EXPECT_EQ(totalField->text(), "200,00");
    EXPECT_EQ(module.entry().head.total, "200,00");
}

TEST_F(OrderScreenTest, TheOrderTextAndThePackingSlipNoteAreKeptAsTyped)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    QTextEdit* orderText = byName<QTextEdit>(screen, QStringLiteral("Ordre tekst"));
    ASSERT_NE(orderText, nullptr);
    tabTo(orderText);
    // Typed key by key; the ampersand and angle brackets are stored literally, as plain text
    // rather than markup.
    typeKeys(orderText, QStringLiteral("Husk stiger & <bagindgang>"));
    EXPECT_EQ(module.entry().head.orderText, QStringLiteral("Husk stiger & <bagindgang>"));
    // Pasted rich text arrives as its text.
    auto* pasted = new QMimeData;
    pasted->setHtml(QStringLiteral("<p><b>Ring</b> f&oslash;rst</p>"));
    pasted->setText(QStringLiteral("Ring først"));
    QApplication::clipboard()->setMimeData(pasted);
    orderText->clear();
    orderText->paste();
    EXPECT_EQ(module.entry().head.orderText, QStringLiteral("Ring først"));

    PackingSlipNoteDialog* note = screen->packingSlipNoteDialog();
    // The note dialog is shown with show(), not a modal call, so typing runs inline and the
    // entry's note follows each key.
    note->show();
    QTextEdit* noteText = note->findChild<QTextEdit*>();
    ASSERT_NE(noteText, nullptr);
    tabTo(noteText);
    typeKeys(noteText, QStringLiteral("Nøgle hos Åse"));
    EXPECT_EQ(module.entry().packingSlipNote, QStringLiteral("Nøgle hos Åse"));
    note->hide();
}

TEST_F(OrderScreenTest, EveryFieldTakesNoMoreThanTheNarrowestColumnItIsWrittenTo)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    CustomerCardDialog* card = screen->customerCard();
    card->refresh();
    // Each case names a control on one form and every column its text is written to or searched
    // by; the expected limit is the smallest of those column lengths and of ownLimit when that is
    // non-zero.
    struct Case {
        QWidget* form;
        const char* field;   // its accessible name
        QStringList columns; // table.column it is written to (or, for a search, looked up by)
        int ownLimit = 0;    // a shorter limit of its own
    };
    const Case cases[] = {
        {screen, "Kunde Nr.", {"mainordre.custnr", "cust.custnr", "att.custnr", "log.tlfnr"}},
        {screen, "Att.", {"mainordre.att", "att.navn"}},
        {screen, "R/T.", {"mainordre.rt", "cust.rt"}, 10},
        {screen, "Afdeling", {"mainordre.afdeling"}},
        {screen, "Anledning", {"mainordre.anledning"}},
        {screen, "Kuverter", {"mainordre.CoverNo"}},
        {screen, "Pris for kørsel", {"ordre.Price1"}},
        {card, "Kunde Nr.", {"cust.custnr", "mainordre.custnr", "att.custnr", "cust.tlf", "mainordre.Otlf"}},
        {card, "Navn", {"cust.navn", "mainordre.navn", "mainordre.navn2"}},
        {card, "c/o", {"cust.co", "mainordre.co"}},
        {card, "Adresse", {"cust.adresse", "mainordre.Oadresse", "mainordre.adresse"}},
        {card, "Post Nr.", {"cust.postnr", "mainordre.Opostnr", "mainordre.postnr"}},
        {card, "By", {"cust.postby", "mainordre.Opostby", "mainordre.postby"}},
        {card, "EAN", {"cust.ean", "mainordre.Oean"}},
        {card, "Rek. Nr.", {"mainordre.Orek"}},
        {card, "Fak. E-mail", {"cust.fakmail", "mainordre.fakmail"}},
        {card, "Att", {"att.navn", "mainordre.att"}},
        {card->contactDialog(), "Att", {"att.navn", "mainordre.att"}},
        {card->contactDialog(), "E-mail", {"att.email", "mainordre.attmail"}},
        {card->contactDialog(), "Telefon", {"att.tlf", "mainordre.atttlf"}},
        {screen->deliveryAddressDialog(), "Kunde Nr.", {"cust.custnr"}},
        {screen->deliveryAddressDialog(), "Navn", {"mainordre.navn2"}},
        {screen->deliveryAddressDialog(), "c/o", {"mainordre.co"}},
        {screen->deliveryAddressDialog(), "Adresse", {"mainordre.adresse"}},
        {screen->deliveryAddressDialog(), "Post Nr.", {"mainordre.postnr"}},
        {screen->deliveryAddressDialog(), "By", {"mainordre.postby"}},
        {screen->deliveryAddressDialog(), "Telefon", {"mainordre.tlf"}},
        {screen->deliveryAddressDialog(), "Mobil", {"mainordre.mobil"}},
        {screen->deliveryAddressDialog(), "Fax", {"cust.fax"}},
        {screen->deliveryAddressDialog(), "E-mail", {"mainordre.email"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->objectName().toStdString() + ": " + c.field);
        int width = c.ownLimit;
        for (const QString& column : c.columns) {
            const QStringList parts = column.split(QLatin1Char('.'));
            // The declared character length comes from the information schema of the current
            // database; a missing column, or one with no character length such as a numeric one,
            // fails the assert.
            const QVariant columnWidth = db().scalar(
                QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                {parts[0], parts[1]});
            ASSERT_TRUE(columnWidth.isValid() && !columnWidth.isNull()) << column.toStdString();
            // Zero means no limit yet, so the first length is taken as is; for "R/T." the width
            // starts at 10 and becomes the minimum of 10 and the lengths of mainordre.rt and
            // cust.rt.
            width = width ? std::min(width, columnWidth.toInt()) : columnWidth.toInt();
        }
        QLineEdit* edit = byName<QLineEdit>(c.form, QString::fromUtf8(c.field));
        // A field that is an editable combo box is checked through its line edit.
        if (!edit) {
            QComboBox* box = byName<QComboBox>(c.form, QString::fromUtf8(c.field));
            ASSERT_NE(box, nullptr);
            edit = box->lineEdit();
        }
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(lengthLimit(edit), width);
    }
}

TEST_F(OrderScreenTest, ACustomerNumberLongerThanItsColumnCanNeitherBeTypedNorPasted)
{
    window.show();
    window.runCommand(Command::NewOrder);
    QLineEdit* number = module.screen()->customerNumberField();
    tabTo(number);
    // 40 digits against a 30-character column: typing stops after 30 characters, and the tooltip
    // names the field and the limit.
    const QString tooLong = QString(40, QLatin1Char('7'));
    typeKeys(number, tooLong);
    EXPECT_EQ(number->text(), tooLong.left(30));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("\"Kunde Nr.\" må højst være 30 tegn."));
    // A paste too long for the column is refused whole, never cut to a
    // number that is another customer's.
    number->clear();
    // insert() with all 40 is refused whole, leaving both the field and the head's number empty;
    // inserting exactly 30 is taken.
    number->insert(tooLong);
    EXPECT_EQ(number->text(), QString());
    EXPECT_EQ(module.entry().head.customer.number, QString());
    number->insert(tooLong.left(30));
    EXPECT_EQ(module.entry().head.customer.number, tooLong.left(30));
}

TEST_F(OrderScreenTest, ACountOrAnAmountThatCantBeReadIsRefusedAndKeepsTheFocus)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderScreen* screen = module.screen();
    QLineEdit* occasion = byName<QLineEdit>(screen, QStringLiteral("Anledning"));
    struct Case {
        const char* field;
        const char* typed;
        const char* message; // empty: taken
        const char* kept;    // what the order then holds
    };
    // Covers refuse "1e9", "12,5", "-3" and "99999999999", trim " 120 " to "120" and allow empty;
    // the driving charge refuses the letter O in "35O" and "1.2.3" but takes "1.412,50" with
    // thousands dot and decimal comma.
    const Case cases[] = {
        {"Kuverter", "1e9", "Kuverter skal være et helt tal", "1e9"},
        {"Kuverter", "12,5", "Kuverter skal være et helt tal", "12,5"},
        {"Kuverter", "-3", "Kuverter skal være et helt tal", "-3"},
        {"Kuverter", "99999999999", "Kuverter skal være et helt tal", "99999999999"},
        {"Kuverter", " 120 ", "", "120"},
        {"Kuverter", "", "", ""},
        {"Pris for kørsel", "35O", "Pris for kørsel skal være et beløb, f.eks. 350 eller 412,50", "35O"},
        {"Pris for kørsel", "1.2.3", "Pris for kørsel skal være et beløb, f.eks. 350 eller 412,50", "1.2.3"},
        {"Pris for kørsel", "1.412,50", "", "1.412,50"},
        {"Pris for kørsel", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
        QLineEdit* field = byName<QLineEdit>(screen, QString::fromUtf8(c.field));
        ASSERT_NE(field, nullptr);
        tabTo(field);
        field->clear();
        typeKeys(field, QString::fromUtf8(c.typed));
        // The field accepts every key; the check happens only when the field is left.
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)); // no key is dropped
        // Cleared so that only a message raised by leaving the field is counted.
        prompter.clear();
        tabTo(occasion);
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(prompter.shown().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), occasion);
        } else {
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown().front().text, message);
            EXPECT_EQ(QApplication::focusWidget(), field);
        }
        const OrderHead& head = module.entry().head;
        // The head holds the text as typed even when it is refused; only the trimmed " 120 "
        // differs from what was typed.
        EXPECT_EQ(QString::fromUtf8(c.field) == QLatin1String("Kuverter") ? head.covers : head.customer.drivingCharge,
                  QString::fromUtf8(c.kept));
        // Mended, the field lets the focus go.
        field->clear();
        tabTo(occasion);
        ASSERT_EQ(QApplication::focusWidget(), occasion);
    }
}

TEST_F(OrderScreenTest, TheDatesDialogShowsAnEmptyDateEmptyAndEveryOtherDateAsItIs)
{
    window.show();
    window.runCommand(Command::NewOrder);
    OrderEntry& entry = module.entry();
    // A null use date must show as an empty field, while the two set dates show in day-month-year
    // form.
    entry.dates.delivery = QDate(1999, 6, 15);
    entry.dates.use = QDate();
    entry.dates.returnDate = QDate(1999, 12, 31);
    OrderDatesDialog* dialog = module.screen()->datesDialog();
    onNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, dialog);
        EXPECT_EQ(dialog->deliveryEdit()->text(), "15-06-1999");
        EXPECT_EQ(dialog->useEdit()->text(), "");
        EXPECT_EQ(dialog->returnEdit()->text(), "31-12-1999");

        // Emptied, a field is no date; "OK" then says so.
        tabTo(dialog->returnEdit());
        // Clearing the return field and tabbing away makes the entry's return date null at once,
        // before OK is pressed.
        dialog->returnEdit()->clear();
        tabTo(dialog->deliveryEdit());
        EXPECT_TRUE(entry.dates.returnDate.isNull());
        buttonNamed(dialog, QStringLiteral("OK"))->click();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_FALSE(prompter.shown().isEmpty());
        EXPECT_EQ(prompter.shown().back().text, "Datofejl");

        // A text that is no date is refused as the field is left, and stays to be mended.
        prompter.clear();
        tabTo(dialog->useEdit());
        // "1e9" is no date: leaving raises one "Datofejl", keeps the focus and the text there, and
        // leaves the use date null.
        typeKeys(dialog->useEdit(), QStringLiteral("1e9"));
        tabTo(dialog->returnEdit());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().front().text, "Datofejl");
        EXPECT_EQ(QApplication::focusWidget(), dialog->useEdit());
        EXPECT_EQ(dialog->useEdit()->text(), "1e9");
        EXPECT_TRUE(entry.dates.use.isNull());
        dialog->reject();
    });
    // Cancelling restores the return date that was cleared; the use date, null from the start,
    // stays null.
    module.screen()->showDatesDialog();
    // Cancelled: the dates as they were, the empty one empty.
    EXPECT_EQ(entry.dates.returnDate, QDate(1999, 12, 31));
    EXPECT_TRUE(entry.dates.use.isNull());
    EXPECT_EQ(dialog->returnEdit()->text(), "31-12-1999");
    EXPECT_EQ(dialog->useEdit()->text(), "");
}

} // namespace

// "Udskriv" pressed as an accessibility client presses a button (the focus
// to it, then its press) while an empty order is on screen, ready for the
// customer number: the print says it can't print from here, and the
// customer card stays shut, since the focus left the screen for the
// ribbon, not "Kunde Nr." for another field.
TEST_F(OrderScreenTest, UdskrivOnTheOrderScreenOpensNoCustomerCard)
{
    window.show();
    // The window is made active so the focus widget and the accessible actions behave as on a
    // user's screen.
    QApplication::setActiveWindow(&window);
    // The print command is set to a handler that, with the order screen visible, only shows the
    // can't-print message.
    window.commands().set(Command::PrintOrder, [&] {
        // As the print does: the order on screen can't be printed from here.
        if (window.visibleScreen() == Screen::OrderEditor)
            prompter.information(QStringLiteral("Udskriv"), QStringLiteral("Man kan ikke printe ordre her fra!"));
    });
    ASSERT_TRUE(window.runCommand(Command::NewOrder));
    QApplication::processEvents();
    OrderScreen* screen = module.screen();
    // Precondition: the empty order has the focus on the customer number and no customer type on
    // the card, the state in which leaving the number could open the card.
    ASSERT_EQ(QApplication::focusWidget(), screen->customerNumberField());
    ASSERT_TRUE(module.entry().card.customerType.isEmpty());

    QToolButton* print = nullptr;
    // The first ribbon button whose accessible name is "Udskriv".
    for (QToolButton* button : window.ribbon()->buttons()) {
        if (!print && button->accessibleName() == QStringLiteral("Udskriv"))
            print = button;
    }
    ASSERT_NE(print, nullptr);
    QStringList modals;
    // Every 10 ms any modal dialog is recorded by title and rejected, so a card opened by mistake
    // is counted instead of blocking.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modals << dialog->windowTitle();
            dialog->reject();
        }
    });
    closer.start();

    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(print)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The focus action moves the focus onto the ribbon button, out of the customer number field,
    // before the press.
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QElapsedTimer waited;
    waited.start();
    // 400 ms of event processing lets queued focus handling, the print handler and the closer
    // timer all run.
    while (waited.elapsed() < 400)
        QApplication::processEvents();

    EXPECT_TRUE(modals.isEmpty()) << modals.join(QStringLiteral(", ")).toStdString();
    // Exactly one message is expected, the print's own.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text, QStringLiteral("Man kan ikke printe ordre her fra!"));
}

// An issued invoice or credit note opened on the order screen: what sets its
// amount is shown but cannot be changed, while its texts, dates and delivery
// details stay open; an order that is not yet invoiced is open throughout.
TEST_F(OrderScreenTest, AnIssuedDocumentShowsWhatSetsItsAmountReadOnly)
{
    addCustomer(db(), {.custnr = "20456789", .name = "Hansen", .type = "Erhvervskunde"});
    const QDateTime delivery(QDate(2030, 6, 14), QTime(0, 0));
    const QDateTime returned(QDate(2030, 6, 17), QTime(0, 0));
    // Each document gets a head for the customer with the given status, delivery 14 June and
    // return 17 June 2030, and one line of two fee items at 75,00; the head's id is returned.
    const auto document = [&](const QString& ordrenr, const QString& status) {
        const qint64 id = addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20456789", .name = "Hansen",
                                              .status = status, .delivery = delivery, .returned = returned});
        addOrderLine(db(), {.ordrenr = ordrenr, .linienr = 1, .vnr = "80-1", .name = "Ekspeditionsgebyr",
                            .antal = "2", .price1 = "75,00"});
        return id;
    };
    const qint64 invoice = document(QStringLiteral("1000"), QStringLiteral("3"));
    const qint64 creditNote = document(QStringLiteral("1001"), QStringLiteral("8"));
    const qint64 order = document(QStringLiteral("1002"), QStringLiteral("0"));

    window.show();
    OrderScreen* screen = module.screen();
    // A control by its accessible name, a button by its caption.
    const auto control = [&](const QString& name) -> QWidget* {
        for (QWidget* child : screen->findChildren<QWidget*>()) {
            const auto* button = qobject_cast<QAbstractButton*>(child);
            if (child->accessibleName() == name || (button && button->text() == name))
                return child;
        }
        return nullptr;
    };
    // A control counts as open when enabled and, for the three text-edit kinds, not read-only; any
    // other enabled control counts as open.
    const auto open = [](QWidget* widget) {
        if (!widget->isEnabled())
            return false;
        if (const auto* line = qobject_cast<QLineEdit*>(widget))
            return !line->isReadOnly();
        if (const auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            return !plain->isReadOnly();
        if (const auto* rich = qobject_cast<QTextEdit*>(widget))
            return !rich->isReadOnly();
        return true;
    };
    struct Field {
        const char* name;
        bool lockedWhenIssued;
    };
    // The first eight controls are expected locked on the invoice and credit note; the rest stay
    // open on every document.
    const Field fields[] = {
        {"Kunde Nr.", true},   {"R/T.", true},        {"Kuverter", true},    {"Pris for kørsel", true},
        {"Prisliste", true},   {"Kørsel", true},      {"Varegrupper", true}, {"Varer i gruppen", true},
        {"Brugsdato", false},  {"Kalender", false},   {"Datoer", false},     {"Anledning", false},
        {"Betaling", false},   {"Samme", false},      {"Kunde info", false}, {"Ordre tekst", false},
        {"Pakke seddel vigtigt", false}, {"Kunde data", false},
    };
    // The invoice and credit note count as issued, the order with status "0" does not; each is
    // opened by id and the screen refreshed before checking.
    for (const auto& [id, issued] : {std::pair{invoice, true}, std::pair{creditNote, true}, std::pair{order, false}}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(module.editor().openSavedDocument(id));
        screen->refresh();
        for (const Field& field : fields) {
            QWidget* widget = control(QString::fromUtf8(field.name));
            ASSERT_NE(widget, nullptr) << field.name;
            // For example "Kuverter" is closed on the invoice but open on the order, while
            // "Anledning" is open on all three.
            EXPECT_EQ(open(widget), !(issued && field.lockedWhenIssued)) << field.name;
        }

        // The line list shows the lines; editing or deleting one is refused
        // with the way to go.
        int edits = 0;
        // The line dialog runner is set to a counter, so an edit that reaches the dialog shows as
        // one count without any modal opening.
        screen->lineListPanel()->setDialogRunner([&](LineEditDialog&) { ++edits; });
        ASSERT_GT(screen->lineList()->topLevelItemCount(), 0);
        screen->lineList()->setCurrentItem(screen->lineList()->topLevelItem(0));
        prompter.clear();
        screen->lineListPanel()->editSelected();
        if (issued) {
            screen->lineListPanel()->deleteSelected();
            EXPECT_EQ(edits, 0);
            // On an issued document edit and delete are each refused with one information message,
            // the last one pointing to making a credit note, and one gemvare row for this
            // workstation with item 80-1 is expected.
            ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 2);
            EXPECT_TRUE(prompter.shown().back().text.contains(QStringLiteral("lav en kreditnota")));
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ? AND vnr = '80-1'"),
                                  {state.workstationId})
                          .toInt(),
                      1);
        } else {
            // On the open order the edit goes through to the dialog runner.
            EXPECT_EQ(edits, 1);
        }
    }
}
