#pragma once

#include "ordermodel/SavedOrder.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSqlQuery;
class QSqlRecord;

namespace vardolin {

class LanguageTexts;

// One row as read: values by lower-case column name.
class DataRow {
public:
    DataRow() = default;
    DataRow(std::initializer_list<std::pair<QString, QVariant>> values);
    static DataRow fromRecord(const QSqlRecord& record);
    // The rows of a query from its next row to its end; the column names
    // are found once for all of them.
    static QList<DataRow> remainingRows(QSqlQuery& query);

    void set(const QString& column, const QVariant& value);
    bool has(const QString& column) const;
    QVariant value(const QString& column) const;
    // The value as text; empty for NULL or a missing column.
    QString text(const QString& column) const;
    // A date or date-time column; invalid for NULL, a missing column or text
    // that is no date.
    QDate date(const QString& column) const;
    bool isEmpty() const { return values_.isEmpty(); }

private:
    using Columns = QHash<QString, int>;
    // The position of each column's value by its lower-case name, shared by
    // the rows of one read.
    std::shared_ptr<Columns> columns_;
    QList<QVariant> values_;
};

// The order documents made from a layout file.
enum class DocumentKind { Confirmation, DeliveryNote, Invoice, CreditNote, Quote };
// Where a document goes: the screen's preview, the printer or a PDF file.
enum class OutputDevice { Screen, Printer, Pdf };

// The template folder below the data folder: "ordre", "folge", "faktura",
// "kredit", "tilbud".
QString documentFolder(DocumentKind kind);
// The order confirmation, the quote, the invoice and the credit note.
bool isPricedDocument(DocumentKind kind);
// Which lines a document lists: priced documents leave out follow texts
// (31) and package members (19); the delivery note package members, hidden
// lines (7) and order texts (30).
bool documentListsLine(DocumentKind kind, const QString& lineType);

// A component's state as the binding sets it; what is not set stays as the
// layout has it. Positions in millimetres, relative to the band.
struct ComponentState {
    std::optional<QString> text;
    std::optional<bool> visible;
    std::optional<bool> bold;
    std::optional<bool> autoSize;
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
};
using ComponentStates = QHash<QString, ComponentState>;

struct BoundLine {
    bool visible = true;
    ComponentStates components;
    // The line's columns as texts, for the data fields (by lower-case name).
    QHash<QString, QString> fields;
};

// What the print action asks the database to record once the document is out.
struct DocumentEffects {
    // The order confirmation went to the printer or a PDF: the order's
    // status becomes "1".
    bool confirmationPrinted = false;
};

struct BoundDocument {
    ComponentStates components; // every band but the detail band
    QList<BoundLine> lines;
    bool summaryVisible = true;
    double total = 0; // the document total
    double vat = 0;   // the VAT it holds
    // Every amount could be read; when not, the totals print empty.
    bool amountsReadable = true;
    DocumentEffects effects;
    // The title as set; copyTitle makes each copy's.
    QString title;
    // The title already carries " KOPI" (a reprint's title).
    bool titleHasCopyMark = false;
};

// What a document is made from.
struct DocumentInput {
    DocumentKind kind = DocumentKind::Confirmation;
    OutputDevice device = OutputDevice::Screen;
    // The order with its customer and the lines the document lists.
    SavedOrder order;
    DataRow setup;
    QString title; // ppLabel5
    bool titleHasCopyMark = false;
    QString deliveryCaption; // ppLabel18
    QStringList deliveryBlock; // ppMemo2; blank: the customer block
    QString webOrderText;
    QDate dialogDate; // the print dialog's date (invoice, credit note)
    QDate today;
};

// The title of a copy: from the second copy on " KOPI" is appended, unless
// the title already has it.
QString copyTitle(const QString& title, int copyNumber, bool titleHasCopyMark);

// The customer block: name, "C/o. " line, address, post code and town, and
// the order's contact person.
QStringList customerBlock(const SavedOrderCustomer& customer, const SavedOrder& order);

// The delivery block of an order: the delivery address when the business
// delivers, else the pick-up text (`pickupText`: the department's or the
// business's). `alwaysPhoneLine`: the delivery note's preview keeps the
// phone line even when blank.
struct DeliveryBlock {
    QString caption;
    QStringList lines;
};
DeliveryBlock deliveryBlock(const SavedOrder& order, const QString& pickupText, bool alwaysPhoneLine,
                            const LanguageTexts& texts);

// The date as documents print it: dd-MM-yyyy, a blank and the weekday's
// name (numbered texts 6001 Monday to 6007 Sunday); empty for no date.
QString documentDate(const QDate& date, const LanguageTexts& texts);

// The date the document prints as its own: a reprinted invoice its stored
// invoice date, a new invoice and a credit note the dialog's, every other
// document today.
QDate documentDateOf(const DocumentInput& input);

// Binds the order's data to the layout's components: header, every line,
// totals and VAT, and what the print should record.
BoundDocument bindDocument(const DocumentInput& input, const LanguageTexts& texts);

// The packing slip and the invoice-period report, layouts of the program's own.
struct PackingSlipInput {
    OutputDevice device = OutputDevice::Screen;
    SavedOrder order; // with its customer and every line but driving lines
    DataRow setup;
    QString pickupText;
    QDate today;
};
BoundDocument bindPackingSlip(const PackingSlipInput& input, const LanguageTexts& texts);

struct InvoicePeriodInput {
    QString custnr, faknr, navn, adresse, postnr, postby;
    QList<SavedOrderLine> lines; // every line of the invoice
};
BoundDocument bindInvoicePeriod(const InvoicePeriodInput& input);

} // namespace vardolin
