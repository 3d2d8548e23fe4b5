#pragma once

// A workstation on one node of the test cluster that saves orders as the
// order screen does, and the forecast as computed straight from the saved
// documents, apart from the rebuild.

#include "masterdata/Forecast.h"
#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"
#include "orders/OrderSaveSupport.h"
#include "orders/OrderTestSupport.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "shell/Prompter.h"
#include "support/Fixtures.h"
#include "support/MariaDb.h"

#include <QDateTime>
#include <QMap>
#include <QSqlQuery>

#include <memory>
#include <vector>

namespace vardolin::test {

// The customer the cluster workstations save their orders for.
inline const QString clusterCustomer = QStringLiteral("20456789");

// What the workstations' orders need besides their items: item group "10"
// and the customer.
inline void addClusterOrderBasics(Database& db)
{
    addItemGroup(db, QStringLiteral("10"), QStringLiteral("Porcelæn"));
    addCustomer(db, {.custnr = clusterCustomer, .name = QStringLiteral("Hansen")});
}

// The language file the order screens use.
inline LanguageTexts clusterTexts()
{
    LanguageTexts texts;
    texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
    return texts;
}

class ClusterWorkstation {
public:
    // `prompter` answers the save's questions and takes its messages.
    ClusterWorkstation(std::unique_ptr<Database> connection, const LanguageTexts& texts, const QString& id,
                       Prompter& prompter)
        : db(std::move(connection))
        , prompter(prompter)
        , editor(*db, state, prompter, texts, entry)
        , save(*db, state, prompter, texts, entry,
               [] { return std::optional<EmployeePick>(EmployeePick{1, QStringLiteral("KL")}); })
    {
        state.workstationId = id;
        editor.setDialogs(&dialogs);
    }

    // A new order with these lines, delivered and returned on these dates;
    // its number, empty when the save did not save it (the prompter holds
    // what the user was told).
    QString saveNewOrder(const QList<SaveWorkLine>& lines, const QDate& delivery, const QDate& returnDate,
                         const QString& email = {})
    {
        // As the order screen runs them: a database error is shown.
        bool ready = runAction(this->prompter, [&] {
            editor.startNewDocument(NewDocumentKind::Order);
            // The lines as the line dialog adds them.
            runTransaction(*db, [&] {
                for (const SaveWorkLine& line : lines)
                    addSaveWorkLine(*db, state.workstationId, line);
            });
            editor.updateTotal();
        });
        if (!ready) {
            lastOutcome = OrderSaveOutcome::Failed;
            return {};
        }
        OrderHead& head = entry.head;
        head.customer.number = clusterCustomer;
        head.customer.delivers = false;
        head.useDate = delivery.toString(QStringLiteral("dd-MM-yyyy"));
        head.occasion = QStringLiteral("Fest");
        entry.card.number = clusterCustomer;
        entry.card.name = QStringLiteral("Hansen");
        entry.card.email = email;
        entry.dates.delivery = delivery;
        entry.dates.returnDate = returnDate;
        state.documentNumberOnScreen.clear();
        lastOutcome = save.save();
        return lastOutcome == OrderSaveOutcome::Saved ? state.documentNumberOnScreen : QString();
    }

    std::unique_ptr<Database> db;
    Prompter& prompter;
    AppState state;
    OrderEntry entry;
    FakeOrderDialogs dialogs;
    OrderEditor editor;
    OrderSave save;
    OrderSaveOutcome lastOutcome = OrderSaveOutcome::NothingToSave;
};

// Every item's forecast row as the saved documents give it on the stored
// base: the stock less each reserving line's quantity over its order's
// reserved period. Computed here from the tables, not by the rebuild.
inline QMap<QString, std::vector<double>> recomputedForecast(Database& db)
{
    const std::optional<QDateTime> base = loadForecastBase(db);
    QMap<QString, std::vector<double>> rows;
    QSqlQuery items = db.exec(QStringLiteral("SELECT vnr, antal FROM vare"));
    while (items.next())
        rows.insert(items.value(0).toString(),
                    std::vector<double>(ForecastDays, items.value(1).toDouble()));
    QSqlQuery lines = db.exec(QStringLiteral("SELECT o.vnr, o.antal, o.varetype, m.status, m.DeliveryDate, "
                                             "m.ReturnDate FROM mainordre m JOIN ordre o ON o.ordrenr = m.ordrenr"));
    while (lines.next()) {
        if (!base || !rows.contains(lines.value(0).toString())
            || !lineTypeOccupiesForecast(lines.value(2).toString())
            || !statusOccupiesForecast(lines.value(3).toString()))
            continue;
        const std::optional<ForecastPeriod> period =
            reservedPeriod(*base, lines.value(4).toDateTime(), lines.value(5).toDateTime());
        if (!period)
            continue;
        std::vector<double>& row = rows[lines.value(0).toString()];
        for (int day = period->first; day <= period->last; ++day)
            row[day - 1] -= forecastLineQuantity(lines.value(1).toString());
    }
    return rows;
}

} // namespace vardolin::test
