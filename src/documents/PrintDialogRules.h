#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;

// How the print dialog was closed: the device chosen, or none.
enum class PrintButton {
    Cancel, // the window closed or Esc: no document
    Print,  // "Print": the printer
    Screen, // "Skærm": the preview
    Mail,   // "E-Mail": a PDF by e-mail
};

// The documents the print dialog offers, and the quote, which its own
// dialog prints.
enum class PrintDocument { Confirmation, DeliveryNote, Invoice, CreditNote, PackingSlip, Quote };

// One document's box: whether it can be ticked, whether it is, and how many
// copies (0 to 99; the packing slip has no count).
struct DocumentBox {
    bool enabled = true;
    bool ticked = false;
    int copies = 1;
};

// The second printers of the delivery note and the packing slip, kept in
// `setup` (folge2, pak2).
struct SecondPrinters {
    QString deliveryNote;
    QString packingSlip;
    bool operator==(const SecondPrinters&) const = default;
};

// What a print action puts into the dialog before showing it.
struct PrintDialogSetup {
    // The customer's name and address lines shown at the top.
    QStringList customerLines;
    DocumentBox confirmation; // "Ordrebekræftelse"
    DocumentBox deliveryNote; // "Følgeseddel"
    DocumentBox invoice;      // "Faktura"
    DocumentBox creditNote;   // "Kreditnota"
    DocumentBox packingSlip;  // "Pakkeseddel"
    // The template's file name; empty: the box keeps the name it holds
    // from the dialog's last use.
    QString templateName;
    // The second printers, where the action read them with the settings
    // row; else the dialog reads them.
    std::optional<SecondPrinters> secondPrinters;
};

// What the dialog gives back.
struct PrintDialogResult {
    PrintButton button = PrintButton::Cancel;
    DocumentBox confirmation;
    DocumentBox deliveryNote;
    DocumentBox invoice;
    DocumentBox creditNote;
    DocumentBox packingSlip;
    // "Faktura Dato"; invalid when the field was empty (only "Skærm", and
    // "E-Mail" without an invoice or credit note, accept that).
    QDate invoiceDate;
    // The template's file name without blanks around it: one name serves
    // every ticked document, each from its own folder.
    QString templateName;
};

// The messages a press of a device button meets, in the order they are
// shown; none: the dialog closes with that button. "Print" needs a
// readable invoice date, and so does "E-Mail" when an invoice or a credit
// note is ticked; every device needs a template unless the packing slip
// (which has none) is ticked.
QStringList printChoiceRefusals(PrintButton button, const QString& invoiceDateText, bool invoiceOrCreditNote,
                                const QString& templateName, bool packingSlip);

// The folder of a document's templates below the program folder
// ("data/ordre/" ...); empty for the packing slip, whose layout is the
// program's own.
QString templateFolder(PrintDocument document);

// The template files of a document: the names (without folder) of the
// ".rtm" files in its folder below `programFolder`, sorted by name as Danish
// sorts (letter case aside, Æ, Ø and Å after Z); folders are left out. A
// missing folder gives none.
QStringList templateFiles(const QString& programFolder, PrintDocument document);
// The same for any template folder below `programFolder` ("data/tilbud/").
QStringList templateFilesIn(const QString& programFolder, const QString& folder);

// The standard template among `names` (the shipped layout's file name,
// letter case aside), as the list spells it; empty when it is not there.
QString standardTemplateIn(const QStringList& names);

SecondPrinters readSecondPrinters(Database& db);
// Writes each of the two that differs from what was read, in a statement of
// its own, so that the dialog never puts back a value another workstation
// has changed meanwhile.
void storeSecondPrinters(Database& db, const SecondPrinters& read, const SecondPrinters& chosen);

} // namespace vardolin
