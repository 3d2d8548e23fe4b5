#pragma once

#include "documents/CopiesField.h"

#include "shell/LocalSettings.h"
#include "shell/MailControls.h"

#include <QString>

namespace vardolin {

class Database;

// The document settings of "Print/Email styring", tab "Udskrifter": the
// default paper copies of each document, the mail subject and text of each,
// whether the order's occasion follows the subject, and two print options.
// Columns of the one row of `setup`.
struct DocumentMailSettings {
    int confirmationCopies = 0; // ordud
    int invoiceCopies = 0;      // fakud
    int deliveryNoteCopies = 0; // folud
    int quoteCopies = 0;        // tilud
    int creditNoteCopies = 0;   // kredud
    QString confirmationText;   // email_ord
    QString invoiceText;        // email_fak
    QString quoteText;          // email_til
    QString creditNoteText;     // email_kre
    QString confirmationSubject; // email_ord_em
    QString invoiceSubject;      // email_fak_em
    QString quoteSubject;        // email_til_em
    QString creditNoteSubject;   // email_kre_em
    bool confirmationOccasion = false; // ordreanled
    bool invoiceOccasion = false;      // fakanled
    bool quoteOccasion = false;        // tilbudanled
    bool creditNoteOccasion = false;   // kredanled
    bool hideItemNumber = false;       // hidevnr
    bool hideFooter = false;           // hidefod: kept only
    bool operator==(const DocumentMailSettings&) const = default;
};

// The subjects' column width.
inline constexpr int mailSubjectMaxLength = 250;
// The copies a document's box takes.
inline constexpr int maxDefaultCopies = maxCopies;

// The settings as stored now. A flag is set only by "1"; NULL, empty or any
// other value reads as not set. Throws DbError.
DocumentMailSettings readDocumentMailSettings(Database& db);

// Writes the page's columns of `setup` and only those, in one statement.
// Throws DbError.
void storeDocumentMailSettings(Database& db, const DocumentMailSettings& settings);

// "Gem": the page's `setup` columns, then section POST of the settings file
// at `settingsPath`. A password that cannot be stored is refused before
// anything is written. False with a Danish *errorText when something was
// not written. Throws DbError (nothing is written to the file then).
bool savePrintMailSettings(Database& db, const DocumentMailSettings& settings, const QString& settingsPath,
                           const MailAccountSettings& account, QString* errorText);

// The tab "mail" after a click on one of its boxes or buttons.
enum class MailTabClick {
    OwnMailForm,   // "Brug Vardolin Til at sende E-Mail ..."
    LoginNeeded,   // "Serveren til udgående post (SMTP) kræver godkendelse"
    FirstAccount,  // "Brug samme brugernavn og adgangskode"
    SecondAccount, // "Log på ved hjæl af"
};
// `checked`: the clicked control's check after the click. Unticking the own
// mail form disables the account with its login part; ticking it again
// enables only the account, the login part follows its own box when that is
// clicked. The two account buttons keep exactly one of them checked.
MailControlsState mailTabAfterClick(MailControlsState state, MailTabClick click, bool checked);

} // namespace vardolin
