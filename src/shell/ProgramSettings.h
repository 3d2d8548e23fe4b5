#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;

// The program settings: the shared row of `setup` and this workstation's
// row of `msetup`, as the settings screen shows and saves them. A save
// writes only the columns that changed since the screen was shown, in one
// statement, so that what other workstations wrote meanwhile stays; the
// number series are never written here.
struct ProgramSettingsValues {
    QString companyName;       // "Firmanavn": navn
    QString email;             // "E-mail adr.": email
    QString invoiceNumber;     // "Faktura nr.": faknr, shown only
    QString creditNoteNumber;  // "Kreditnota nr.": kreditnr, shown only
    QString orderNumber;       // "Ordrenr.": ordrenr, shown only
    QString voucherNumber;     // "Bilagsnr.": bilagsnr
    int returnDays = 0;        // "Dage efter returdato": returdage
    std::optional<int> invoiceMonths; // "Måneder i fakturaliste": fakmonth; nothing when blank
    bool autoWash = false;     // "Auto Opvask": autovask is 1
    QString washItem;          // "Opvask varenr: ": opvask
    bool usePlacement = false; // useplasnr
    bool useDepartments = false; // "Brug Afdelinger": afdeling
    bool pricesExVat = false;  // exmoms
    bool printLocation = false; // printlok
    QString customDelivery;    // "Custom Levering": levcus
    QString gpsAddress;        // gpsadr
    QString gpsKm;             // gpskm
    QString pickUpText;        // "Afhenter tekst ": afhent
    // This workstation's row of msetup.
    bool fullScreen = false;   // fullsc
    QString height;            // hoj
    QString width;             // bred
};

// The widest text each field takes (its column's width).
namespace settingsLength {
inline constexpr int companyName = 100;
inline constexpr int email = 100;
inline constexpr int washItem = 30;
inline constexpr int customDelivery = 50;
inline constexpr int gpsAddress = 250;
inline constexpr int gpsKm = 10;
inline constexpr int pickUpTextBytes = 65535;
inline constexpr int maxReturnDays = 9999;
inline constexpr int maxInvoiceMonths = 999;
inline constexpr int maxVoucherNumber = 999999999;
inline constexpr int maxWindowSize = 99999;
} // namespace settingsLength

// The settings as they are stored now. Throws DbError.
ProgramSettingsValues readProgramSettings(Database& db, const QString& workstationId);

// Why `edited` cannot be saved, in Danish; nothing when it can.
std::optional<QString> programSettingsProblem(const ProgramSettingsValues& shown,
                                              const ProgramSettingsValues& edited);

// The columns of setup a save writes: those whose value differs from what
// was shown. "Auto Opvask" checked with an empty item number saves
// autovask 0 and leaves opvask alone. bilagsnr only when it changed.
QStringList changedSetupColumns(const ProgramSettingsValues& shown, const ProgramSettingsValues& edited);

// Saves: the changed setup columns in one statement, and this
// workstation's msetup row inserted or updated by its pcid, in one
// transaction. Call programSettingsProblem first. Throws DbError.
void saveProgramSettings(Database& db, const QString& workstationId, const ProgramSettingsValues& shown,
                         const ProgramSettingsValues& edited);

// "Ordre Menu Setup": the default payment term of a new order (bt, 0 .. 15;
// nothing when the stored value names no term), the days after the return
// date and the last order number, shown only.
struct OrderMenuSetup {
    std::optional<int> paymentTerm;
    int returnDays = 0;
    QString orderNumber;
};

OrderMenuSetup readOrderMenuSetup(Database& db);
// Writes returdage, and bt when a term is chosen, in one statement.
void saveOrderMenuSetup(Database& db, std::optional<int> paymentTerm, int returnDays);

} // namespace vardolin
