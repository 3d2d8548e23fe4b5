#pragma once

#include "orders/OrderLines.h"
#include "orders/WorkLines.h"
#include "shell/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;

// ---------------------------------------------------------------------------
// "se gamle ordre" on the order screen: the customer's earlier documents,
// the preview of one of them, and "Flyt", which takes its lines over as the
// lines of the order on screen.

// One row of the list of earlier documents.
struct EarlierOrderRow {
    qint64 id = 0;           // the document's ID
    QString customer;        // "Kunde Nr.": custnr + "-" + unr
    QString name;            // "Kunde Navn"
    QString occasion;        // "Anledning"
    QDate useFrom;           // "Brugs Dato"
    QDate made;              // "Modt. Dato"
    QString status;          // as the order list shows it
    QString invoice;         // "Faktura": the number, " - " and the date when invoiced
};

struct EarlierOrders {
    // "Tidligere ordrer for " + the name on the last document listed.
    QString caption;
    QList<EarlierOrderRow> rows;
};

// The preview of one earlier document: its head as the order screen's
// fields show it and its lines, read into memory. Nothing of it is written
// until "Flyt".
struct OrderPreview {
    qint64 id = 0;
    QString orderNumber;     // ordrenr
    // "Oprettet af: " + medarb + " - Rettet sidst af: " + handellast.
    QString history;
    QString orderText;       // webordertekst, when it holds more than blanks
    QString customerNumber;  // custnr
    QString customerName;    // navn: the customer field's hint
    QString contact;         // "Att."
    QString occasion;        // "Anledning "
    QString priceList;       // "Prisliste": Price1
    // "Betaling": nothing when betaling names no payment term; the box then
    // keeps what it showed.
    std::optional<int> paymentTerm;
    QString useDate;         // "Brugsdato", dd-MM-yyyy
    QString discount;        // "R/T. "
    QString covers;          // "kuvert"
    bool delivers = true;    // "Kørsel" (levering other than "0") or "Afhenter"
    QString drivingCharge;   // the driving line's price on a delivered order
    // The lines as work lines of this workstation would hold them, in line
    // order, with the quantities the reference tally gives them.
    QList<WorkLine> lines;
    // The tally of the reference items the lines name.
    QList<AppState::ReferenceTally> tally;
    // What the preview's line list shows.
    QList<LineListRow> rows;
};

class EarlierOrdersService {
public:
    EarlierOrdersService(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts);

    // "se gamle ordre": the documents of the customer number (without the
    // blanks around it). A blank number says "Der er ikke valgt nogen kunde"
    // (text 3400) and gives nothing.
    std::optional<EarlierOrders> listFor(const QString& customerNumber);

    // The document with this ID, head and lines; nothing when it is gone.
    // Reads only: this workstation's work lines stay as they are.
    std::optional<OrderPreview> preview(qint64 id);

    // "Flyt": this workstation's work lines become the previewed lines, in
    // one transaction, and the reference tally becomes theirs. The lines are
    // new lines of the document on screen: they point at no saved line.
    // Throws DbError when a statement fails; the work lines and the tally
    // then stay as they were.
    void takeOver(const OrderPreview& preview);

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
};

} // namespace vardolin
