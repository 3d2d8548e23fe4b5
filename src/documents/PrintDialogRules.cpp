/*
 * Decides which device choices the print dialog refuses, finds and sorts a document's template
 * files, and reads and writes the two second-printer columns of the setup row.
 */
#include "documents/PrintDialogRules.h"

#include "documents/DocumentRender.h"
#include "shell/Database.h"
#include "shell/Files.h"
#include "shell/Numbers.h"
#include "shell/SetupRow.h"

#include <QCollator>
#include <QLocale>
#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

QStringList printChoiceRefusals(PrintButton button, const QString& invoiceDateText, bool invoiceOrCreditNote,
                                const QString& templateName, bool packingSlip)
{
    QStringList refusals;
    if (button == PrintButton::Cancel)
        return refusals;
    // Skærm never needs a date, and E-Mail needs one only when an invoice or credit note is
    // ticked; so e-mailing a confirmation with an empty date passes.
    const bool needsDate = button == PrintButton::Print || (button == PrintButton::Mail && invoiceOrCreditNote);
    if (needsDate) {
        const QString date = invoiceDateText.trimmed();
        // Gives at most one date message, telling empty text apart from unreadable text.
        if (date.isEmpty())
            refusals.append(QStringLiteral("Der skal være indtastet en dato"));
        else if (!parseDate(date))
            refusals.append(QStringLiteral("Ikke gyldig Dato"));
    }
    // A ticked packing slip waives the template for every device, even when other boxes are ticked
    // too.
    if (templateName.trimmed().isEmpty() && !packingSlip)
        refusals.append(QStringLiteral("Du skal vælge en udskrift"));
    return refusals;
}

QString templateFolder(PrintDocument document)
{
    switch (document) {
    case PrintDocument::Confirmation:
        return QStringLiteral("data/ordre/");
    case PrintDocument::DeliveryNote:
        return QStringLiteral("data/folge/");
    case PrintDocument::Invoice:
        return QStringLiteral("data/faktura/");
    case PrintDocument::CreditNote:
        return QStringLiteral("data/kredit/");
    case PrintDocument::Quote:
        return QStringLiteral("data/tilbud/");
    case PrintDocument::PackingSlip:
        break;
    }
    return {};
}

QStringList templateFiles(const QString& programFolder, PrintDocument document)
{
    // The packing slip's empty folder yields no templates, rather than a listing of the program
    // folder itself.
    const QString folder = templateFolder(document);
    if (folder.isEmpty())
        return {};
    return templateFilesIn(programFolder, folder);
}

QStringList templateFilesIn(const QString& programFolder, const QString& folder)
{
    QString base = programFolder;
    // With programFolder "C:/prog" and folder "data/ordre/", the path is "C:/prog/data/ordre/"; an
    // empty programFolder leaves the folder path relative.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QStringList templates;
    for (const QString& name : listFilesInFolder(base + folder)) {
        // The extension test ignores case, so a file ending in ".RTM" is listed.
        if (name.endsWith(QStringLiteral(".rtm"), Qt::CaseInsensitive))
            templates.append(name);
    }
    // In the order a Danish reader looks for a name: Æ, Ø and Å after Z.
    QCollator collator(QLocale(QLocale::Danish, QLocale::Denmark));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps names that the collator finds equal in the order they were listed.
    std::stable_sort(templates.begin(), templates.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return templates;
}

QString standardTemplateIn(const QStringList& names)
{
    for (const QString& name : names) {
        // Returns the first name that matches regardless of case, spelled as the list has it.
        if (name.compare(QLatin1String(defaultTemplateName), Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

SecondPrinters readSecondPrinters(Database& db)
{
    SecondPrinters printers;
    QSqlQuery query = db.exec(QStringLiteral("SELECT folge2, pak2 FROM setup LIMIT 1"));
    // Without a setup row, both printers stay empty.
    if (query.next()) {
        printers.deliveryNote = query.value(0).toString();
        printers.packingSlip = query.value(1).toString();
    }
    return printers;
}

void storeSecondPrinters(Database& db, const SecondPrinters& read, const SecondPrinters& chosen)
{
    if (chosen.deliveryNote != read.deliveryNote)
        setSetupValue(db, QStringLiteral("folge2"), chosen.deliveryNote);
    if (chosen.packingSlip != read.packingSlip)
        setSetupValue(db, QStringLiteral("pak2"), chosen.packingSlip);
}

} // namespace vardolin
