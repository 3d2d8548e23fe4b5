/*
 * Reads the program settings from the shared setup row and this workstation's msetup row, checks
 * an edited copy, and saves only what changed. changedValues is the one place that decides which
 * setup columns differ between the copy shown and the copy edited. changedSetupColumns reports
 * those columns and saveProgramSettings writes them, so the two agree. The order menu's payment
 * term and return days are read and written here as well.
 */
#include "shell/ProgramSettings.h"

#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/SetupRow.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QVariant>

namespace vardolin {

namespace {

QString flag(bool on)
{
    // Checkboxes become the same "1"/"0" text the columns hold, so they are compared and stored as
    // text.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// What the save writes for "Auto Opvask": autovask, and opvask when it is set.
struct WashSetting {
    int autoWash;
    std::optional<QString> item;
};

WashSetting washSetting(const ProgramSettingsValues& v)
{
    const QString item = v.washItem.trimmed();
    // Auto wash is saved as on only together with an item number; checked with a blank item it
    // gives autovask 0 and no opvask.
    if (v.autoWash && !item.isEmpty())
        return {1, item};
    return {0, std::nullopt};
}

QList<QPair<QString, QVariant>> changedValues(const ProgramSettingsValues& shown, const ProgramSettingsValues& edited)
{
    QList<QPair<QString, QVariant>> values;
    const auto text = [&](const char* column, const QString& before, const QString& after) {
        if (before != after)
            values.append({QString::fromLatin1(column), after});
    };
    text("navn", shown.companyName, edited.companyName);
    text("email", shown.email, edited.email);
    text("gpsadr", shown.gpsAddress, edited.gpsAddress);
    text("gpskm", shown.gpsKm, edited.gpsKm);
    text("levcus", shown.customDelivery, edited.customDelivery);
    text("afhent", shown.pickUpText, edited.pickUpText);
    text("exmoms", flag(shown.pricesExVat), flag(edited.pricesExVat));
    text("printlok", flag(shown.printLocation), flag(edited.printLocation));
    text("useplasnr", flag(shown.usePlacement), flag(edited.usePlacement));
    if (shown.useDepartments != edited.useDepartments)
        values.append({QStringLiteral("afdeling"), edited.useDepartments ? 1 : 0});
    if (shown.returnDays != edited.returnDays)
        values.append({QStringLiteral("returdage"), edited.returnDays});
    // A blank month count never clears the stored fakmonth; only a number that differs from the
    // shown one is written.
    if (edited.invoiceMonths && shown.invoiceMonths != edited.invoiceMonths)
        values.append({QStringLiteral("fakmonth"), QString::number(*edited.invoiceMonths)});
    // Compared after trimming, so blanks added alone write nothing; the value is stored as a
    // number.
    if (shown.voucherNumber.trimmed() != edited.voucherNumber.trimmed())
        values.append({QStringLiteral("bilagsnr"), edited.voucherNumber.trimmed().toLongLong()});

    // The shown side takes the stored flag and item as they are, while the edited side goes
    // through washSetting. So unchecking writes autovask 0 and leaves opvask as stored.
    const WashSetting before{shown.autoWash ? 1 : 0, shown.washItem};
    const WashSetting after = washSetting(edited);
    if (before.autoWash != after.autoWash)
        values.append({QStringLiteral("autovask"), after.autoWash});
    // opvask is written only when auto wash is on with an item that differs from the shown one.
    if (after.item && after.item != before.item)
        values.append({QStringLiteral("opvask"), *after.item});
    return values;
}

} // namespace

ProgramSettingsValues readProgramSettings(Database& db, const QString& workstationId)
{
    const SetupRow setup = SetupRow::read(db);
    ProgramSettingsValues v;
    v.companyName = setup.text(QStringLiteral("navn"));
    v.email = setup.text(QStringLiteral("email"));
    v.invoiceNumber = setup.text(QStringLiteral("faknr"));
    v.creditNoteNumber = setup.text(QStringLiteral("kreditnr"));
    v.orderNumber = setup.text(QStringLiteral("ordrenr"));
    v.voucherNumber = setup.text(QStringLiteral("bilagsnr"));
    v.returnDays = int(setup.integer(QStringLiteral("returdage"), 0));
    // A blank or unreadable fakmonth leaves invoiceMonths empty.
    const QString months = setup.text(QStringLiteral("fakmonth")).trimmed();
    bool ok = false;
    const int monthCount = months.toInt(&ok);
    if (ok)
        v.invoiceMonths = monthCount;
    // Each flag is on only for the trimmed text "1"; any other stored value reads as off.
    v.autoWash = setup.text(QStringLiteral("autovask")).trimmed() == QLatin1String("1");
    v.washItem = setup.text(QStringLiteral("opvask"));
    v.usePlacement = setup.text(QStringLiteral("useplasnr")).trimmed() == QLatin1String("1");
    v.useDepartments = setup.text(QStringLiteral("afdeling")).trimmed() == QLatin1String("1");
    v.pricesExVat = setup.text(QStringLiteral("exmoms")).trimmed() == QLatin1String("1");
    v.printLocation = setup.text(QStringLiteral("printlok")).trimmed() == QLatin1String("1");
    v.customDelivery = setup.text(QStringLiteral("levcus"));
    v.gpsAddress = setup.text(QStringLiteral("gpsadr"));
    v.gpsKm = setup.text(QStringLiteral("gpskm"));
    v.pickUpText = setup.text(QStringLiteral("afhent"));

    // This is the workstation's own row, the first by ID for its pcid. Without such a row, height
    // and width stay blank and fullScreen stays off.
    QSqlQuery own = db.exec(QStringLiteral("SELECT hoj, bred, fullsc FROM msetup WHERE pcid = ? ORDER BY ID LIMIT 1"),
                            {workstationId});
    if (own.next()) {
        v.height = own.value(0).toString();
        v.width = own.value(1).toString();
        v.fullScreen = own.value(2).toString().trimmed() == QLatin1String("1");
    }
    return v;
}

std::optional<QString> programSettingsProblem(const ProgramSettingsValues& shown, const ProgramSettingsValues& e)
{
    // The first refused text, in this field order, is the answer.
    for (const auto& problem :
         {textLengthProblem(QStringLiteral("Firmanavn"), e.companyName, settingsLength::companyName),
          textLengthProblem(QStringLiteral("E-mail adr."), e.email, settingsLength::email),
          textLengthProblem(QStringLiteral("Opvask varenr"), e.washItem.trimmed(), settingsLength::washItem),
          textLengthProblem(QStringLiteral("Custom Levering"), e.customDelivery, settingsLength::customDelivery),
          textLengthProblem(QStringLiteral("GPS hjemme adresse"), e.gpsAddress, settingsLength::gpsAddress),
          textLengthProblem(QStringLiteral("KM"), e.gpsKm, settingsLength::gpsKm)}) {
        if (problem)
            return problem;
    }
    // Measured in UTF-8 bytes, not characters, so letters such as æ, ø and å count as two.
    if (e.pickUpText.toUtf8().size() > settingsLength::pickUpTextBytes)
        return QStringLiteral("\"Afhenter tekst\" er for lang.");
    // Checked only when it changed, so a stored voucher number that the field rules would refuse
    // does not block saving the other settings.
    if (shown.voucherNumber.trimmed() != e.voucherNumber.trimmed()) {
        if (auto problem = wholeNumberFieldProblem(QStringLiteral("Bilagsnr."), e.voucherNumber, 0,
                                                   settingsLength::maxVoucherNumber))
            return problem;
    }
    // These two are numbers already at this point, so the message is built from the number turned
    // back into text.
    if (e.returnDays < 0 || e.returnDays > settingsLength::maxReturnDays)
        return wholeNumberProblemText(QStringLiteral("Dage efter returdato"), QString::number(e.returnDays), 0,
                                      settingsLength::maxReturnDays);
    if (e.invoiceMonths && (*e.invoiceMonths < 0 || *e.invoiceMonths > settingsLength::maxInvoiceMonths))
        return wholeNumberProblemText(QStringLiteral("Måneder i fakturaliste"), QString::number(*e.invoiceMonths),
                                      0, settingsLength::maxInvoiceMonths);
    // Height and width are checked on every save, whether they changed or not.
    for (const auto& [text, label] : {std::pair{e.height, "Højde"}, std::pair{e.width, "Bredde"}}) {
        if (auto problem =
                wholeNumberFieldProblem(QString::fromUtf8(label), text, 0, settingsLength::maxWindowSize))
            return problem;
    }
    return std::nullopt;
}

QStringList changedSetupColumns(const ProgramSettingsValues& shown, const ProgramSettingsValues& edited)
{
    QStringList columns;
    for (const auto& value : changedValues(shown, edited))
        columns << value.first;
    return columns;
}

void saveProgramSettings(Database& db, const QString& workstationId, const ProgramSettingsValues& shown,
                         const ProgramSettingsValues& edited)
{
    // Computed before the transaction, so the statement writes exactly the columns that
    // changedSetupColumns reports.
    const QList<QPair<QString, QVariant>> values = changedValues(shown, edited);
    runTransaction(db, [&] {
        if (!values.isEmpty())
            setSetupValues(db, values);
        // The msetup row is written on every save: inserted for a new pcid, otherwise updated
        // through the duplicate key.
        db.exec(QStringLiteral("INSERT INTO msetup (pcid, hoj, bred, fullsc) VALUES (?, ?, ?, ?) "
                               "ON DUPLICATE KEY UPDATE hoj = VALUES(hoj), bred = VALUES(bred), "
                               "fullsc = VALUES(fullsc)"),
                {workstationId, edited.height.trimmed(), edited.width.trimmed(), edited.fullScreen ? 1 : 0});
    });
}

OrderMenuSetup readOrderMenuSetup(Database& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT bt, returdage, ordrenr FROM setup LIMIT 1"));
    OrderMenuSetup setup;
    // Without a setup row the defaults apply: no payment term, 0 days and a blank order number.
    if (!q.next())
        return setup;
    bool ok = false;
    const int term = q.value(0).toString().trimmed().toInt(&ok);
    // A null, unreadable or out-of-range bt, such as 16, leaves the term empty.
    if (!q.value(0).isNull() && ok && term >= 0 && term < 16)
        setup.paymentTerm = term;
    setup.returnDays = q.value(1).toInt();
    setup.orderNumber = q.value(2).toString();
    return setup;
}

void saveOrderMenuSetup(Database& db, std::optional<int> paymentTerm, int returnDays)
{
    QList<QPair<QString, QVariant>> values{{QStringLiteral("returdage"), returnDays}};
    // A negative term is treated like no term, and bt stays as stored.
    if (paymentTerm && *paymentTerm >= 0)
        values.append({QStringLiteral("bt"), *paymentTerm});
    setSetupValues(db, values);
}

} // namespace vardolin
