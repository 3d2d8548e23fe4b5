// Renders the driving list, the return list, the planning calendar and its
// event dialog to PNG files for review without a display (scripts/screens);
// in the ordinary test run they render into a temporary folder and check that
// every picture was drawn.

#include "orders/CalendarEventDialog.h"
#include "orders/CalendarScreen.h"
#include "orders/DrivingListScreen.h"
#include "orders/ReturnListScreen.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Texts.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Fixture whose main window is built from state and prompter; those members are declared before
// it, so both exist when the window is constructed.
class LogisticsScreenshots : public DatabaseTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        // Danish texts are read from the data folder of the source tree.
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        window.resize(1200, 760);
        // The window is sized and shown before each test, so every screen opened later is drawn
        // into it at the same size.
        window.show();
    }

    // Stores order head n with order number 1000+n, customer number "2045" followed by n, and
    // invoice number 500+n; for n = 3 these are 1003, 20453 and 503. Delivery is at 09:00, return
    // two days later at 14:00, and the invoice is dated on the return day.
    void addOrder(int n, const char* name, const char* status, const QDate& delivery, const char* postnr,
                  const char* town)
    {
        const QString nr = QString::number(1000 + n);
        const qint64 id = addOrderHead(db(), {.ordrenr = nr, .custnr = QStringLiteral("2045%1").arg(n),
                                              .name = QString::fromUtf8(name), .status = status,
                                              .delivery = QDateTime(delivery, QTime(9, 0)),
                                              .returned = QDateTime(delivery.addDays(2), QTime(14, 0)),
                                              .faknr = QString::number(500 + n), .fakdate = delivery.addDays(2)});
        // Address, post code, town, department and occasion are written by a separate update on
        // the new row's ID.
        db().exec("UPDATE mainordre SET adresse = ?, postnr = ?, postby = ?, afdeling = 'Aarhus', "
                  "anledning = 'Bryllup' WHERE ID = ?",
                  {QStringLiteral("Skovvej %1").arg(n), QString::fromUtf8(postnr), QString::fromUtf8(town), id});
        // The item line's quantity grows with n as 20 + 5n, so order 2 books 25.
        addOrderLine(db(), {.ordrenr = nr, .linienr = 1, .vnr = "10-100", .antal = QString::number(20 + n * 5),
                            .price1 = "12,50"});
        // A second line, numbered 900, with its own item number, type "9" and price 450,00.
        addOrderLine(db(), {.ordrenr = nr, .linienr = 900, .vnr = "99999999", .antal = "1", .price1 = "450,00",
                            .varetype = "9"});
    }

    LanguageTexts texts;
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    ScreenshotFolder pictures;
};

TEST_F(LogisticsScreenshots, DrivingAndReturnLists)
{
    // Deliveries are placed relative to today, so some orders lie ahead of the run date and two
    // lie behind it, whenever the test runs.
    const QDate today = QDate::currentDate();
    addOrder(1, "Hansen Fest ApS", "1", today.addDays(1), "8000", "Aarhus C");
    addOrder(2, "Jensens Telte", "0", today.addDays(2), "2100", "København Ø");
    addOrder(3, "Grethe Sørensen", "4", today.addDays(4), "8600", "Silkeborg");
    addOrder(4, "Mette og Ole Bryllup", "3", today.addDays(-5), "8200", "Aarhus N");
    addOrder(5, "Ålborg Golfklub", "3", today.addDays(-12), "9000", "Aalborg");

    DrivingListModule driving(db(), prompter, window, window.commands());
    driving.open();
    pictures.shoot(&window, QStringLiteral("koereliste"));

    ReturnListModule returns(db(), state, prompter, texts, window, window.commands());
    // Printing from the return list is replaced by a handler that does nothing.
    returns.setPrintHandler([] {});
    returns.open();
    pictures.shoot(&window, QStringLiteral("returliste"));
}

TEST_F(LogisticsScreenshots, Calendar)
{
    // Three employees; the third gets no events.
    const qint64 anna = insertRow(db(), "medarb", {{"navn", "Anna Holm"}, {"initi", "AH"}});
    const qint64 bo = insertRow(db(), "medarb", {{"navn", "Bo Kjær"}, {"initi", "BK"}});
    insertRow(db(), "medarb", {{"navn", "Carsten Lund"}, {"initi", "CL"}});
    // Events are placed by day offsets 0 to 4 from the date that calendarWeekStart returns for
    // today.
    const QDate monday = calendarWeekStart(QDate::currentDate());
    // Each event is one kalender row on a single day, from hour `from` to hour `to`. EventType is
    // 1 only when recurrence data is given; otherwise RecurrenceInfo is a null byte array.
    // ResourceID holds the employee's row ID as decimal text.
    auto add = [&](const char* caption, int day, int from, int to, qint64 who, const QVariant& recurrence = {}) {
        insertRow(db(), "kalender", {{"Caption", QString::fromUtf8(caption)},
                                     {"Start", QDateTime(monday.addDays(day), QTime(from, 0))},
                                     {"Finish", QDateTime(monday.addDays(day), QTime(to, 0))},
                                     {"EventType", recurrence.isValid() ? 1 : 0}, {"Location", "Lager"},
                                     {"RecurrenceInfo", recurrence.isValid() ? recurrence : QVariant(QMetaType(QMetaType::QByteArray))},
                                     {"ResourceID", QByteArray::number(who)}});
    };
    add("Levering Hansen", 0, 8, 10, anna);
    add("Opstilling telt", 0, 11, 15, bo);
    add("Afhentning Jensen", 2, 9, 11, anna);
    // This is the only event given recurrence data, so it is the only one stored with EventType 1.
    add("Vask af service", 3, 7, 12, bo, QByteArray("\x01\x02", 2));
    add("Teltkontrol", 4, 13, 14, anna);

    CalendarModule calendar(db(), prompter, window, window.commands());
    calendar.open();
    pictures.shoot(&window, QStringLiteral("kalender"));

    CalendarEventDialog* dialog = calendar.dialog();
    // The dialog is prepared with a draft of the first event in the loaded week and with that
    // week's employees.
    CalendarEventDraft draft = calendarDraftOf(calendar.week().events.first());
    dialog->prepare(draft, calendar.week().employees, true, false);
    dialog->show();
    pictures.shoot(dialog, QStringLiteral("kalender-aftale"));
    dialog->hide();
}

} // namespace
