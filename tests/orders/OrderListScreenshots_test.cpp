// Renders the order and quote lists, the delete question and the
// earlier-orders windows to PNG files for review without a display
// (scripts/screens); in the ordinary test run they render into a temporary
// folder. Every picture is checked as a reviewer would: nothing cut, the
// Danish letters shown; the lists at the main window's default width.

#include "OrderTestSupport.h"

#include "orders/EarlierOrdersDialog.h"
#include "orders/OrderArchive.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderListModule.h"
#include "orders/OrderListScreen.h"
#include "orders/OrderScreen.h"
#include "shell/ConfirmDialog.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"

#include <QDir>
#include <QTableView>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Fixture for the screenshot test: a test database, a folder the pictures go to, and the state,
// texts and prompter that the main window and its modules are built on.
class OrderListScreenshots : public DatabaseTest {
protected:
    // The picture folder is made before anything is shot into it; if it cannot be made, the
    // assertion stops the test before any widget is built.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        // The state the main window reads: a fixed workstation id and program title, and start-up
        // marked as done.
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        state.programTitle = QStringLiteral("Vardolin 2.19");
        state.startUpDone = true;
    }

    // Shoots a widget as it is shown, with no extra options (the empty braces). By default the
    // picture is not checked for Danish letters.
    void shoot(QWidget* widget, const QString& name, DanishLetters danish = DanishLetters::NotExpected)
    {
        pictures.shootShown(widget, name, {}, danish);
    }

    // Documents of every status, some of them web orders, invoiced and
    // credited ones among them.
    void addDocuments()
    {
        // Deliveries start twelve days ahead and each document is three days after the one before,
        // so the first is 12 days ahead and the eighth is 12 + 7 × 3 = 33 days ahead. Every return
        // date therefore lies in the future.
        const QDate soon = QDate::currentDate().addDays(12);
        struct Doc {
            const char* custnr;
            const char* name;
            const char* status;
            const char* web;
            const char* occasion;
            int unr;
        };
        // Eight documents across statuses 0 to 5, three of them web orders. Three belong to one
        // customer, which the earlier-orders dialog counts later. Two have status 3 and are
        // invoiced.
        const Doc docs[] = {
            {"20456789", "Hansen Fest ApS", "0", "0", "Sølvbryllup", 1},
            {"20456789", "Hansen Fest ApS", "1", "0", "Firmafest", 2},
            {"31224455", "Jensen & Søn", "0", "1", "Konfirmation", 1},
            {"40112233", "Kirsten Ørsted", "4", "0", "Rund fødselsdag", 1},
            {"51998877", "Odense Roklub", "3", "0", "Standerhejsning", 4},
            {"62443322", "Aarhus Teater", "3", "1", "Premierefest", 2},
            {"20456789", "Hansen Fest ApS", "2", "0", "Julefrokost", 3},
            {"73665544", "Vestergaard Catering", "5", "1", "Bryllup", 1},
        };
        // n numbers the documents. Order number = 1041 + n and total = 1250 × (n + 1) + 0.5, so n
        // = 2 gives order 1043 with a total of 3750.5.
        int n = 0;
        for (const Doc& d : docs) {
            const QDate delivery = soon.addDays(n * 3);
            // Only status 3 is invoiced. Such a document gets invoice number 5001 + n, dated three
            // days after delivery; the others get an empty number and an invalid date.
            const bool invoiced = QLatin1String(d.status) == QLatin1String("3");
            const qint64 id = addOrderHead(
                db(), {.ordrenr = QString::number(1041 + n), .custnr = d.custnr, .name = QString::fromUtf8(d.name),
                       .status = d.status, .delivery = QDateTime(delivery, QTime(8, 0)),
                       .returned = QDateTime(delivery.addDays(2), QTime(0, 0)),
                       .useFrom = QDateTime(delivery.addDays(1), QTime(0, 0)),
                       .made = QDateTime(QDate::currentDate().addDays(-20 + n), QTime(10, 0)), .unr = d.unr,
                       .faknr = invoiced ? QString::number(5001 + n) : QString(),
                       .fakdate = invoiced ? delivery.addDays(3) : QDate(),
                       .kreditnr = n == 5 ? QStringLiteral("17") : QString(), .total = 1250.0 * (n + 1) + 0.5,
                       .weborder = d.web});
            // Fills the remaining head columns by id. ikpak is set for n % 3 == 0 and pak for n %
            // 3 == 1, so the packing boxes vary from row to row; fak is set only on invoiced
            // documents.
            db().exec(QStringLiteral("UPDATE mainordre SET anledning = ?, medarb = 'KJ', afdeling = 'Odense', "
                                     "ikpak = ?, pak = ?, fak = ?, handellast = 'LP', att = 'Jens Hansen', "
                                     "CoverNo = '40', rt = '-5%', betaling = '2', "
                                     "webordertekst = 'Levering ved bagindgangen' WHERE ID = ?"),
                      {QString::fromUtf8(d.occasion), n % 3 == 0 ? "1" : "0", n % 3 == 1 ? "1" : "0",
                       invoiced ? "1" : "0", id});
            ++n;
        }
        // Order lines with quantities and prices held as text with decimal commas. Some lines
        // point through ref at item 90-1.
        const struct {
            const char* vnr;
            const char* name;
            const char* antal;
            const char* price;
            const char* type;
            const char* ref;
        } lines[] = {
            {"10-100", "Tallerken flad 27 cm", "40", "3,50", "0", "90-1"},
            {"10-110", "Dybe tallerkener", "40", "3,50", "0", "90-1"},
            {"20-200", "Vinglas 19 cl", "80", "2,75", "0", "90-1"},
            {"30-300", "Bord 80 x 180", "6", "45,00", "0", ""},
            {"30-310", "Hvid dug 140 x 240", "6", "35,00", "1", ""},
            {"90-1", "Opvask", "0", "0,90", "3", ""},
            {"kørsel", "Kørsel", "1", "350,00", "9", ""},
        };
        // Line numbers count from 1, and every line goes to order 1041, the first document.
        int lineNo = 0;
        for (const auto& l : lines)
            addOrderLine(db(), {.ordrenr = "1041", .linienr = ++lineNo, .vnr = QString::fromUtf8(l.vnr),
                                .name = QString::fromUtf8(l.name), .antal = l.antal, .price1 = l.price,
                                .varetype = l.type, .refnr1 = l.ref});
    }

    // Collects the shots and checks each one as it is taken.
    ScreenshotFolder pictures;
    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
};

// The window is resized to the default placement before it is shown, so each list is laid out and
// shot at the width a user first sees.
TEST_F(OrderListScreenshots, ListsAndEarlierOrders)
{
    addDocuments();
    MainWindow window(state, prompter);
    OrderEditorModule orders(db(), state, prompter, texts, window, window.commands());
    OrderListModule module(db(), state, prompter, texts, window, window.commands(), orders);
    // The main window's size when the settings file names none.
    window.resize(WindowPlacement{}.width, WindowPlacement{}.height);
    window.show();

    window.runCommand(Command::OrderList);
    // The order list shows at least five rows, while the two quotes (statuses 2 and 5) stay out of
    // it.
    ASSERT_GT(module.screen()->model()->rowCount(), 4);
    shoot(&window, QStringLiteral("order-list"), DanishLetters::Expected);
    // Sorted by a narrowed column: its heading keeps room beside the sort mark.
    module.screen()->view()->sortByColumn(OrderListModel::Name, Qt::AscendingOrder);
    shoot(&window, QStringLiteral("order-list-sorted"), DanishLetters::Expected);

    window.runCommand(Command::QuoteList);
    // Only the two documents with status 2 and 5 are quotes.
    ASSERT_EQ(module.screen()->model()->rowCount(), 2);
    shoot(&window, QStringLiteral("quote-list"), DanishLetters::Expected);

    // One confirm dialog per list kind, prepared with that kind's caption and first line, an empty
    // second text and false as the last argument.
    for (OrderListKind kind : {OrderListKind::Orders, OrderListKind::Quotes}) {
        const DeleteQuestion question = deleteQuestion(texts, kind);
        ConfirmDialog confirm;
        confirm.prepare(question.caption, question.firstLine, QString(), false);
        shoot(&confirm, kind == OrderListKind::Orders ? QStringLiteral("order-list-delete")
                                                      : QStringLiteral("quote-list-delete"));
    }

    // Gives the new order the customer that has three documents, then refreshes the screen so its
    // earlier-orders button shows that state.
    window.runCommand(Command::NewOrder);
    orders.entry().head.customer.number = QStringLiteral("20456789");
    orders.screen()->refresh();
    shoot(&window, QStringLiteral("order-screen-earlier-orders-button"));

    module.showEarlierOrders();
    // That customer's three documents are the ones with statuses 0, 1 and 2.
    ASSERT_EQ(module.earlierOrdersDialog()->model()->rowCount(), 3);
    pictures.shoot(module.earlierOrdersDialog(), QStringLiteral("earlier-orders"));

    // Opens the first earlier order by its id.
    module.previewEarlierOrder(module.earlierOrdersDialog()->model()->rowAt(0).id);
    pictures.shoot(module.previewDialog(), QStringLiteral("earlier-order-preview"));
    // Both dialogs are closed before the window and modules go out of scope.
    module.previewDialog()->close();
    module.earlierOrdersDialog()->close();
}

} // namespace
