#pragma once

// What the printing tests share: an output that records each document it is
// given, a desktop mail client that records each draft, a print dialog
// answered with a button and the documents ticked, and a customer's order.

#include "documents/PrintOrder.h"
#include "platform/MailClient.h"
#include "shell/Database.h"
#include "support/Fixtures.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace vardolin::test {

// Records every document a run produces; with a printer problem or refuse
// set it fails as a printer would.
class DocumentRecorder final : public DocumentOutput {
public:
    QString problem;
    bool refuse = false;
    QList<ProducedDocument> produced;
    // Run when the printer is asked about, and after each document taken:
    // another workstation at work at those moments.
    std::function<void()> whenAsked;
    std::function<void(const ProducedDocument&)> afterProduced;
    QString printerProblem() override
    {
        if (whenAsked)
            whenAsked();
        return problem;
    }
    bool produce(const ProducedDocument& document, QString* errorText) override
    {
        if (refuse) {
            *errorText = QStringLiteral("Printeren svarer ikke");
            return false;
        }
        produced << document;
        if (afterProduced)
            afterProduced(document);
        return true;
    }
    QStringList titles() const
    {
        QStringList result;
        for (const ProducedDocument& document : produced)
            result << document.title;
        return result;
    }
};

// Records every draft handed to the desktop mail program; without
// handOffWorks the hand-off fails as a missing mail program would.
class RecordingMailClient final : public MailClient {
public:
    bool handOffWorks = true;
    QList<MailDraft> drafts;
    // Run while a draft is open: another workstation at work meanwhile.
    std::function<void()> whileOpen;
    bool compose(const MailDraft& draft, QString* errorText) override
    {
        if (!handOffWorks) {
            *errorText = QStringLiteral("xdg-email findes ikke");
            return false;
        }
        drafts << draft;
        if (whileOpen)
            whileOpen();
        return true;
    }
};

// The print dialog closed with `button`, the standard template, invoice date
// 20-06-2024 and each of `ticked` ticked with `copies` copies.
inline PrintDialogResult choose(PrintButton button, std::initializer_list<PrintDocument> ticked, int copies = 1)
{
    PrintDialogResult result;
    result.button = button;
    result.templateName = QStringLiteral("standard.rtm");
    result.invoiceDate = QDate(2024, 6, 20);
    for (const PrintDocument document : ticked) {
        const DocumentBox box{true, true, copies};
        switch (document) {
        case PrintDocument::Confirmation: result.confirmation = box; break;
        case PrintDocument::DeliveryNote: result.deliveryNote = box; break;
        case PrintDocument::Invoice: result.invoice = box; break;
        case PrintDocument::CreditNote: result.creditNote = box; break;
        case PrintDocument::PackingSlip: result.packingSlip = box; break;
        case PrintDocument::Quote: break; // the quote has a dialog of its own
        }
    }
    return result;
}

// An order of customer 20456789 (Åge Ærø, Søndergade 5) out 14-06-2024 08:00
// and back 17-06-2024 08:00, with `lines` lines of 10 chairs at 5,00.
inline qint64 addCustomerOrder(Database& db, const QString& ordrenr, const QString& status, int lines)
{
    const qint64 id = addOrderHead(db, {.ordrenr = ordrenr, .custnr = "20456789", .name = "Åge Ærø", .status = status,
                                        .delivery = QDateTime(QDate(2024, 6, 14), QTime(8, 0)),
                                        .returned = QDateTime(QDate(2024, 6, 17), QTime(8, 0)), .unr = 4});
    db.exec(QStringLiteral("UPDATE mainordre SET Oadresse = 'Søndergade 5' WHERE ID = ?"), {id});
    for (int n = 1; n <= lines; ++n)
        addOrderLine(db, {.ordrenr = ordrenr, .linienr = n, .vnr = "10-100", .name = QStringLiteral("Stol %1").arg(n),
                          .antal = "10", .price1 = "5,00"});
    return id;
}

// A column of an order head as text.
inline QString headValue(Database& db, qint64 id, const char* column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM mainordre WHERE ID = ?").arg(QLatin1String(column)), {id})
        .toString();
}

} // namespace vardolin::test
