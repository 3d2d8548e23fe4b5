#pragma once

// What the printing tests share: an output that records each document it is
// given, a desktop mail client that records each draft, and a print dialog
// answered with a button and the documents ticked.

#include "documents/PrintOrder.h"
#include "platform/MailClient.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace vardolin::test {

// Records every document a run produces; with a printer problem or refuse
// set it fails as a printer would.
class DocumentRecorder final : public DocumentOutput {
public:
    QString problem;
    bool refuse = false;
    QList<ProducedDocument> produced;
    QString printerProblem() override { return problem; }
    bool produce(const ProducedDocument& document, QString* errorText) override
    {
        if (refuse) {
            *errorText = QStringLiteral("Printeren svarer ikke");
            return false;
        }
        produced << document;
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
    bool compose(const MailDraft& draft, QString* errorText) override
    {
        if (!handOffWorks) {
            *errorText = QStringLiteral("xdg-email findes ikke");
            return false;
        }
        drafts << draft;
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
        }
    }
    return result;
}

} // namespace vardolin::test
