#pragma once

#include "masterdata/Customers.h"
#include "masterdata/ItemGroups.h"
#include "orders/OrderEntry.h"
#include "orders/WorkLines.h"
#include "shell/AppState.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// What opening and copying read of a saved document's head (`mainordre`).
struct SavedDocumentHead {
    qint64 id = 0;
    QString orderNumber;   // ordrenr
    QString status;
    QString customerNumber; // custnr
    QString name;          // navn
    // The customer's block as the document keeps it; an empty one falls back
    // to the customer's own value when the document is opened.
    QString postCode, town, phone, mobile, fax, email, address, ean; // Opostnr .. Oean
    QString requisition;   // Orek
    // The delivery address.
    QString deliveryName;  // navn2
    QString co;
    QString deliveryAddress, deliveryPostCode, deliveryTown, deliveryPhone, deliveryMobile, deliveryEmail;
    QString invoiceEmail;  // fakmail
    QString contact, contactEmail, contactPhone; // att, attmail, atttlf
    QString occasion;      // anledning
    QString department;    // afdeling
    QString createdBy;     // medarb
    QString lastChangedBy; // handellast: who saved it last
    QString invoicedBy;    // fakaf
    QString priceList;     // Price1
    QString discount;      // rt
    QString paymentTerm;   // betaling
    QString covers;        // CoverNo
    QDateTime useFrom, useTill, delivery, returnDate;
    QString delivers;      // levering: "0" the customer collects
    QString packingSlipNote; // folge
    QString orderText;     // webordertekst
    QString wholeDay;      // bokreturdag: "1" ticks "Heldag"
};

// The head of the saved document with this ID; nothing when it no longer exists.
std::optional<SavedDocumentHead> readSavedDocumentHead(Database& db, qint64 headId);

// The editor's mode for a saved document of this status: credit notes (6,
// numbered 8) "retkred", quotes (2, e-mailed 5) "rettilbud", every other
// document "ret".
OrderEditMode editModeOfStatus(const QString& status);

// How a saved document's lines become work lines.
enum class SavedLinesUse {
    Copy, // by item number; no show flags, so text lines stay unlisted
    Open, // by line number, show flags and all
};

// What reading the lines found besides the lines themselves.
struct CopiedLines {
    int count = 0;
    // Per reference item, the sum of the quantities of the lines that count
    // towards it.
    QList<AppState::ReferenceTally> tally;
    // Price1 of the last driving line (type 9); nothing when there is none.
    std::optional<QString> drivingPrice;
};

// Writes the lines of saved document `orderNumber` as this workstation's
// work lines (after whatever the workstation has; the caller empties them
// first, in the same transaction). Every line is taken, headings, driving
// line, package members and text lines included; `chang` is "0".
CopiedLines copySavedLinesToWorkLines(Database& db, const QString& workstationId, const QString& orderNumber,
                                      SavedLinesUse use);

// The copy alone, in one INSERT ... SELECT, without reading what the lines tell.
void writeSavedLinesAsWorkLines(Database& db, const QString& workstationId, const QString& orderNumber,
                                SavedLinesUse use);

// What work lines tell, as copySavedLinesToWorkLines tells it of the lines it
// copied when they are read back in the order it copied them.
CopiedLines copiedLinesOf(const QList<WorkLine>& lines);

// The version of the saved document with this head ID, read with the head
// row locked (shared), so that no save of it can be half-way meanwhile;
// nothing when it no longer exists.
std::optional<SavedDocumentVersion> readSavedDocumentVersion(Database& db, qint64 headId);

// A saved document read for the order screen: its head, its customer (the
// first with its number, when there is one) and the item groups; its lines
// have replaced this workstation's work lines. What the lines tell (`lines`)
// is read for a copy; an opened document's is left to copiedLinesOf of the
// work lines read back.
struct LoadedDocument {
    SavedDocumentHead head;
    std::optional<CustomerRow> customer;
    QList<ItemGroup> groups;
    CopiedLines lines;
    SavedDocumentVersion version;
};

// Reads the saved document with this ID and puts its lines in place of this
// workstation's work lines, in one transaction: a failure leaves the work
// lines of the document on screen whole, and head, lines and version belong
// to one save of it. Nothing when the document no
// longer exists (the work lines are then untouched). The work lines are the
// ones of the program's workstation id; another program's that has taken
// the id over are never deleted (see deleteWorkLines). Without `use` the work
// lines stay as they are: an edit of the document that was not saved,
// taken up again.
std::optional<LoadedDocument> loadSavedDocument(Database& db, const AppState& state, qint64 headId,
                                                std::optional<SavedLinesUse> use);

// What this workstation's work lines hold when the program starts: the
// lines of a document that was on screen when the program last ended
// without saving it (killed, crashed, the computer switched off).
struct UnsavedWork {
    // Its lines, but for group headings and the driving line.
    int lineCount = 0;
    // The saved document the lines were opened from, when they were opened
    // for editing (not copied) and the document still exists: its head's ID
    // and number.
    std::optional<qint64> openedHeadId;
    QString orderNumber;
    // The document was saved again since its lines were opened: its lines
    // are no longer the ones these were read from.
    bool savedSince = false;
    // The newest saved line the work lines were opened from.
    qint64 lastOpenedLineId = 0;
};

UnsavedWork findUnsavedWork(Database& db, const QString& workstationId);

// "Oprettet af: … - Rettet sidst af: … - Faktureret af: …".
QString documentHistoryText(const SavedDocumentHead& head);

} // namespace vardolin
