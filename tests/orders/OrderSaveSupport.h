#pragma once

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "masterdata/ItemEditor.h"
#include "orders/OrderSave.h"
#include "shell/Database.h"
#include "support/Fixtures.h"
#include "support/ForecastCompare.h"

#include <QDateTime>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cmath>
#include <vector>

namespace vardolin::test {

// Records what follows a save.
class RecordingFollowUp : public OrderSaveFollowUp {
public:
    QStringList calls;
    // The `ID`s handed to the prints, in turn.
    QList<qint64> printed;
    void showOrderList(bool quotes) override { calls << (quotes ? "quote list" : "order list"); }
    void printOrder(qint64 orderId) override
    {
        calls << "print order";
        printed << orderId;
    }
    void printQuote(qint64 orderId) override
    {
        calls << "print quote";
        printed << orderId;
    }
    void printCreditNote(qint64 orderId) override
    {
        calls << "print credit note";
        printed << orderId;
    }
};

// A work line of this workstation as the order screen leaves it.
struct SaveWorkLine {
    QString vnr;
    QString antal = QStringLiteral("1");
    QString varetype = QStringLiteral("0");
    QString gruppe;
    int linienr = 1;
};

inline void addSaveWorkLine(Database& db, const QString& workstation, const SaveWorkLine& line)
{
    db.exec(QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, rt, chang, status, price1, "
                           "price2, price3, price4, price5, varetype, gruppe, refnr1, moms, norabat, kuvert) "
                           "VALUES (?, ?, ?, ?, ?, '0', '0', '1', '10,00', '9,00', '8,00', '7,00', '6,00', ?, ?, "
                           "'', '25', '0', '0')"),
            {workstation, line.linienr, line.vnr, QStringLiteral("Vare ") + line.vnr, line.antal, line.varetype,
             line.gruppe});
}

// Puts a saved order's lines back as this workstation's work lines, in line
// order, as opening it from the list does.
inline void reopenAsWorkLines(Database& db, const QString& workstation, const QString& orderNumber)
{
    db.exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ?"), {workstation});
    db.exec(QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, rt, chang, status, price1, "
                           "price2, price3, price4, price5, varetype, gruppe, refnr1, moms, norabat, kuvert, "
                           "ordrenr, dato, idid) "
                           "SELECT ?, linienr, vnr, vnavn, antal, rt, '0', status, Price1, Price2, Price3, Price4, "
                           "Price5, varetype, gruppe, refnr1, moms, norabat, kuvert, ordrenr, dato, ID "
                           "FROM ordre WHERE ordrenr = ? ORDER BY linienr, ID"),
            {workstation, orderNumber});
}

// Gives the item with this `ID` another number, as the item editor of
// another workstation saves it; false when the save refused.
inline bool renumberItem(Database& db, qint64 itemId, const QString& number)
{
    const std::optional<ItemEditorValues> opened = loadItemForEditor(db, itemId);
    if (!opened)
        return false;
    ItemEditorValues renumbered = *opened;
    renumbered.itemNumber = number;
    return !saveItem(db, renumbered, &*opened).refusal;
}

} // namespace vardolin::test
