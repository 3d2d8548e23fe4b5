/*
 * Reads and stores the per-document copy counts, mail texts, subjects and flags of the setup row.
 * It saves them together with the mail account, but only after checking that the account can be
 * written to the settings file. mailTabAfterClick works out the mail tab's enabled and checked
 * states from a single click, without touching any widgets.
 */
#include "documents/PrintMailSettings.h"

#include "shell/Database.h"
#include "shell/MailPassword.h"
#include "shell/SetupRow.h"
#include "shell/TextFile.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace vardolin {

namespace {

QString flagText(bool value)
{
    // Flags are stored as the texts "1" and "0"; the reader's flag test accepts only "1" as true.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

int copiesOf(const QVariant& value)
{
    // A count outside 0 to maxDefaultCopies is clamped into that range, and a value that is not a
    // number reads as 0 through toInt.
    return std::clamp(value.toInt(), 0, maxDefaultCopies);
}

// What the file writer would refuse, found before anything is written.
QString unstorableAccountText(const MailAccountSettings& account)
{
    QChar bad;
    // bad receives the offending character; the second password is tried only when the first one
    // scrambles, so the message names the first failing character.
    if (!scrambleMailPassword(account.password, &bad) || !scrambleMailPassword(account.password2, &bad))
        return QStringLiteral("Adgangskoden kan ikke gemmes, fordi den indeholder tegnet \"%1\". Brug kun "
                              "bogstaver, tal og tegn fra det vesteuropæiske tegnsæt.")
            .arg(bad);
    for (const QString* text : {&account.senderName, &account.senderAddress, &account.smtpServer,
                                &account.userName, &account.userName2}) {
        bool lossless = true;
        // Only the lossless flag is used here; the encoded bytes are discarded.
        encodeWindows1252(*text, &lossless);
        // The message names the first text that cannot be encoded, and the texts after it are not
        // checked.
        if (!lossless)
            return QStringLiteral("Teksten \"%1\" indeholder tegn, som ikke kan gemmes i indstillingsfilen.")
                .arg(*text);
    }
    return {};
}

} // namespace

DocumentMailSettings readDocumentMailSettings(Database& db)
{
    QSqlQuery query = db.exec(QStringLiteral(
        "SELECT ordud, fakud, folud, tilud, kredud, email_ord, email_fak, email_til, email_kre, email_ord_em, "
        "email_fak_em, email_til_em, email_kre_em, ordreanled, fakanled, tilbudanled, kredanled, hidevnr, hidefod "
        "FROM setup LIMIT 1"));
    DocumentMailSettings s;
    // Without a setup row, the struct's defaults are returned.
    if (!query.next())
        return s;
    // Only the trimmed text "1" counts as set: " 1 " is true, while "2" or "true" is false.
    const auto flag = [&](int column) { return query.value(column).toString().trimmed() == QLatin1String("1"); };
    // The column numbers follow the order of the SELECT list above, so a column added there shifts
    // every index after it.
    s.confirmationCopies = copiesOf(query.value(0));
    s.invoiceCopies = copiesOf(query.value(1));
    s.deliveryNoteCopies = copiesOf(query.value(2));
    s.quoteCopies = copiesOf(query.value(3));
    s.creditNoteCopies = copiesOf(query.value(4));
    s.confirmationText = query.value(5).toString();
    s.invoiceText = query.value(6).toString();
    s.quoteText = query.value(7).toString();
    s.creditNoteText = query.value(8).toString();
    s.confirmationSubject = query.value(9).toString();
    s.invoiceSubject = query.value(10).toString();
    s.quoteSubject = query.value(11).toString();
    s.creditNoteSubject = query.value(12).toString();
    s.confirmationOccasion = flag(13);
    s.invoiceOccasion = flag(14);
    s.quoteOccasion = flag(15);
    s.creditNoteOccasion = flag(16);
    s.hideItemNumber = flag(17);
    s.hideFooter = flag(18);
    return s;
}

// Subjects are cut to mailSubjectMaxLength characters before they are stored; the bodies are
// stored whole.
void storeDocumentMailSettings(Database& db, const DocumentMailSettings& s)
{
    setSetupValues(db, {
                           {QStringLiteral("ordud"), s.confirmationCopies},
                           {QStringLiteral("fakud"), s.invoiceCopies},
                           {QStringLiteral("folud"), s.deliveryNoteCopies},
                           {QStringLiteral("tilud"), s.quoteCopies},
                           {QStringLiteral("kredud"), s.creditNoteCopies},
                           {QStringLiteral("email_ord"), s.confirmationText},
                           {QStringLiteral("email_fak"), s.invoiceText},
                           {QStringLiteral("email_til"), s.quoteText},
                           {QStringLiteral("email_kre"), s.creditNoteText},
                           {QStringLiteral("email_ord_em"), s.confirmationSubject.left(mailSubjectMaxLength)},
                           {QStringLiteral("email_fak_em"), s.invoiceSubject.left(mailSubjectMaxLength)},
                           {QStringLiteral("email_til_em"), s.quoteSubject.left(mailSubjectMaxLength)},
                           {QStringLiteral("email_kre_em"), s.creditNoteSubject.left(mailSubjectMaxLength)},
                           {QStringLiteral("ordreanled"), flagText(s.confirmationOccasion)},
                           {QStringLiteral("fakanled"), flagText(s.invoiceOccasion)},
                           {QStringLiteral("tilbudanled"), flagText(s.quoteOccasion)},
                           {QStringLiteral("kredanled"), flagText(s.creditNoteOccasion)},
                           {QStringLiteral("hidevnr"), flagText(s.hideItemNumber)},
                           {QStringLiteral("hidefod"), flagText(s.hideFooter)},
                       });
}

bool savePrintMailSettings(Database& db, const DocumentMailSettings& settings, const QString& settingsPath,
                           const MailAccountSettings& account, QString* errorText)
{
    // The account is checked first, so a refusal leaves both the database and the file untouched.
    if (const QString refusal = unstorableAccountText(account); !refusal.isEmpty()) {
        // errorText may be null, in which case the refusal is signalled only by the false return.
        if (errorText)
            *errorText = refusal;
        return false;
    }
    storeDocumentMailSettings(db, settings);
    // A false from saveMailSettings comes after the database values have already been stored.
    return saveMailSettings(settingsPath, account, errorText);
}

MailControlsState mailTabAfterClick(MailControlsState state, MailTabClick click, bool checked)
{
    switch (click) {
    case MailTabClick::OwnMailForm:
        // Checking the own-mail form enables only the mail panel; the login panel and account
        // choice keep what they had, which is off after an earlier uncheck.
        if (checked) {
            state.mailPanelEnabled = true;
        } else {
            state.mailPanelEnabled = false;
            state.loginPanelEnabled = false;
            state.accountChoiceEnabled = false;
        }
        break;
    case MailTabClick::LoginNeeded:
        // The login panel and the account choice are switched on and off together.
        state.loginPanelEnabled = checked;
        state.accountChoiceEnabled = checked;
        break;
    case MailTabClick::FirstAccount:
        state.firstAccountChecked = checked;
        // The two account choices always stay opposite: unchecking the first checks the second and
        // enables its fields.
        state.secondAccountChecked = !checked;
        state.secondAccountFieldsEnabled = !checked;
        break;
    case MailTabClick::SecondAccount:
        state.secondAccountChecked = checked;
        state.firstAccountChecked = !checked;
        state.secondAccountFieldsEnabled = checked;
        break;
    }
    return state;
}

} // namespace vardolin
