/*
 * Reads and writes the workstation's settings file through IniFile. loadLocalSettings asks for
 * each key in turn and passes the field's own default from LocalSettings as the fallback. Each
 * writer hands a lambda to updateSettings, which loads the current file, lets the lambda set its
 * keys and saves the file again. Mail passwords are scrambled before they are written and
 * unscrambled when read. A file that ends up holding any password or access code is made readable
 * by its owner only.
 */
#include "shell/LocalSettings.h"

#include "shell/IniFile.h"
#include "shell/MailPassword.h"
#include "shell/TextFile.h"

#include <QFile>

#include <functional>
#include <utility>

namespace vardolin {

namespace {

// Section names shared by the reader and all writers, so both always address the same sections;
// "set" is lower-case as the file holds it.
const QString kIpad = QStringLiteral("IPAD");
const QString kSprog = QStringLiteral("SPROG");
const QString kPost = QStringLiteral("POST");
const QString kPlas = QStringLiteral("PLAS");
const QString kSet = QStringLiteral("set");
const QString kAdresser = QStringLiteral("ADRESSER");

// The exact spelling loadLocalSettings compares against, so a value written here reads back as the
// same bool.
QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Whether the file holds a password or access code: the mail accounts', the
// FTP servers' and the template access code.
bool holdsSecret(const IniFile& file)
{
    // Pointers to the section constants avoid copying them; a value of only blanks is trimmed to
    // empty and does not count as a secret.
    const std::pair<const QString*, const char*> keys[] = {
        {&kPost, "passw"},         {&kPost, "passw2"},         {&kAdresser, "ftpkode"},
        {&kAdresser, "skabelonkode"}, {&kAdresser, "skabelonadgang"},
    };
    for (const auto& [section, key] : keys)
        if (!file.value(*section, QString::fromLatin1(key)).trimmed().isEmpty())
            return true;
    return false;
}

// Reads the file, lets `change` edit it and writes it back.
bool updateSettings(const QString& path, const std::function<void(IniFile&)>& change,
                    QString* errorText)
{
    QString reason;
    // When loading gives nothing, nothing is written and the loader's reason goes into the error
    // text.
    auto file = IniFile::load(path, &reason);
    if (!file) {
        if (errorText)
            *errorText = QStringLiteral("Indstillingsfilen %1 kunne ikke læses: %2").arg(path, reason);
        return false;
    }
    // The secret check runs on the file as changed, so a password the lambda has just stored
    // already counts.
    change(*file);
    // A file holding a password is readable by its owner only: set before the
    // write, so that the new file is made with the same mode, and after it
    // for a file that did not exist.
    const bool secret = holdsSecret(*file);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Only an existing file can take new permissions before the save; for a new file the second
    // call after the save does the work.
    if (secret && QFile::exists(path))
        QFile::setPermissions(path, ownerOnly);
    if (!file->save(path, &reason)) {
        if (errorText)
            *errorText = QStringLiteral("Indstillingsfilen %1 kunne ikke gemmes: %2").arg(path, reason);
        return false;
    }
    // Failing to restrict the mode is reported as a failure even though the values were saved.
    if (secret && !QFile::setPermissions(path, ownerOnly)) {
        if (errorText)
            *errorText = QStringLiteral("Indstillingsfilen %1 holder adgangskoder, men kan ikke gøres "
                                        "ulæselig for andre brugere.").arg(path);
        return false;
    }
    return true;
}

} // namespace

QString settingsFilePath(const QString& programFolder)
{
    // No separator is inserted: "/opt/app/" gives "/opt/app/data/setings.ini".
    return programFolder + QStringLiteral("data/setings.ini");
}

LocalSettings loadLocalSettings(const QString& path)
{
    LocalSettings s;
    // An unreadable or missing file becomes an empty IniFile, so every lookup below falls back to
    // its default.
    const IniFile file = IniFile::load(path).value_or(IniFile());

    // Passing the struct's current value as the fallback keeps the initializer from LocalSettings
    // for any missing key.
    s.dbServer = file.value(kIpad, QStringLiteral("ip"), s.dbServer);
    s.dbPort = file.intValue(kIpad, QStringLiteral("port"), s.dbPort);
    s.dbName = file.value(kIpad, QStringLiteral("server"), s.dbName);

    s.languageFile = file.value(kSprog, QStringLiteral("fil"), s.languageFile);

    MailAccountSettings& m = s.mail;
    m.senderName = file.value(kPost, QStringLiteral("navn"));
    m.senderAddress = file.value(kPost, QStringLiteral("email"));
    m.smtpServer = file.value(kPost, QStringLiteral("smtp"));
    m.userName = file.value(kPost, QStringLiteral("unavn"));
    // Only the exact texts count, as they are written.
    m.ownMailForm = file.value(kPost, QStringLiteral("cxc8"), QStringLiteral("False"))
        == QLatin1String("True");
    m.loginNeeded = file.value(kPost, QStringLiteral("cxc7"), QStringLiteral("False"))
        == QLatin1String("True");
    // cxr1 defaults to "True", so an absent key means the first account; only the exact text
    // "False" selects the second. cxr2 is written but never read.
    m.secondAccount = file.value(kPost, QStringLiteral("cxr1"), QStringLiteral("True"))
        == QLatin1String("False");
    // No validity flag is asked for: a stored value that is not hex pairs silently becomes an
    // empty password.
    m.password = unscrambleMailPassword(file.value(kPost, QStringLiteral("passw")));
    m.userName2 = file.value(kPost, QStringLiteral("unavn2"));
    m.password2 = unscrambleMailPassword(file.value(kPost, QStringLiteral("passw2")));

    s.window.height = file.intValue(kPlas, QStringLiteral("hoj"), s.window.height);
    s.window.width = file.intValue(kPlas, QStringLiteral("bred"), s.window.width);
    s.window.left = file.intValue(kPlas, QStringLiteral("venstre"), s.window.left);
    s.window.top = file.intValue(kPlas, QStringLiteral("top"), s.window.top);

    s.printpass = file.intValue(kSet, QStringLiteral("printpass"), s.printpass);
    s.afdeling = file.value(kSet, QStringLiteral("afdeling"), s.afdeling);

    OutsideAddresses& a = s.addresses;
    // The current value is the fallback, so the struct's default survives a missing key; the
    // result is trimmed either way.
    const auto address = [&file](const char* key, QString& value) {
        value = file.value(kAdresser, QString::fromLatin1(key), value).trimmed();
    };
    address("webshop", a.shopWebAddress);
    address("ftpbruger", a.ftpUser);
    address("ftpkode", a.ftpPassword);
    address("shopftp", a.shopFtpHost);
    address("shopmappe", a.shopFtpFolder);
    // An integer, so it bypasses the trimming lambda.
    a.ftpPauseMs = file.intValue(kAdresser, QStringLiteral("ftppause"), a.ftpPauseMs);
    address("skabelonftp", a.templateFtpHost);
    address("skabelonbruger", a.templateFtpUser);
    address("skabelonkode", a.templateFtpPassword);
    address("skabelonadgang", a.templateAccessCode);
    address("tlfopslag", a.phoneLookup);
    address("opdatering", a.update);
    address("film", a.films);
    address("manual", a.onlineManual);
    address("hentprogram", a.downloadProgram);
    address("support", a.supportMail);
    address("pdflaeser", a.pdfReader);
    return s;
}

bool saveMailSettings(const QString& path, const MailAccountSettings& mail, QString* errorText)
{
    QChar bad;
    const auto passw = scrambleMailPassword(mail.password, &bad);
    // The second password is scrambled only if the first succeeded, so `bad` holds the offending
    // character of whichever failed first.
    const auto passw2 = passw ? scrambleMailPassword(mail.password2, &bad) : std::nullopt;
    if (!passw || !passw2) {
        if (errorText)
            *errorText = QStringLiteral("Adgangskoden kan ikke gemmes: tegnet \"%1\" (U+%2) kan ikke "
                                        "gemmes i indstillingsfilen. Brug et andet tegn i stedet.")
                             .arg(bad, QString::number(bad.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        return false;
    }
    // The mail form can still have the text changed, so the file stays in
    // Windows-1252: a text it cannot hold is refused here rather than turning
    // the whole file into UTF-8, as IniFile::save does for a value written
    // with no form to correct it (the department at close).
    for (const QString* text : {&mail.senderName, &mail.senderAddress, &mail.smtpServer,
                                &mail.userName, &mail.userName2}) {
        bool lossless = true;
        // Only the lossless flag matters; the encoded bytes are thrown away. Passwords are not in
        // this list because scrambling has already checked them.
        encodeWindows1252(*text, &lossless);
        if (!lossless) {
            if (errorText)
                *errorText = QStringLiteral("Teksten \"%1\" indeholder tegn, som ikke kan gemmes "
                                            "i indstillingsfilen.")
                                 .arg(*text);
            return false;
        }
    }
    // All refusals happen above, so a rejected save never opens or writes the file.
    return updateSettings(
        path,
        [&](IniFile& f) {
            f.setValue(kPost, QStringLiteral("cxc8"), trueFalse(mail.ownMailForm));
            f.setValue(kPost, QStringLiteral("navn"), mail.senderName);
            f.setValue(kPost, QStringLiteral("email"), mail.senderAddress);
            f.setValue(kPost, QStringLiteral("smtp"), mail.smtpServer);
            f.setValue(kPost, QStringLiteral("unavn"), mail.userName);
            f.setValue(kPost, QStringLiteral("passw"), *passw);
            f.setValue(kPost, QStringLiteral("cxc7"), trueFalse(mail.loginNeeded));
            f.setValue(kPost, QStringLiteral("cxr1"), trueFalse(!mail.secondAccount));
            // cxr1 and cxr2 are always written as opposites.
            f.setValue(kPost, QStringLiteral("cxr2"), trueFalse(mail.secondAccount));
            f.setValue(kPost, QStringLiteral("unavn2"), mail.userName2);
            f.setValue(kPost, QStringLiteral("passw2"), *passw2);
        },
        errorText);
}

// Although only section set is touched, the whole file is checked for secrets, so a stored mail
// password keeps the file owner-only after this write as well.
bool saveWorkstationSettings(const QString& path, int printpass, const QString& afdeling,
                             QString* errorText)
{
    return updateSettings(
        path,
        [&](IniFile& f) {
            f.setInt(kSet, QStringLiteral("printpass"), printpass);
            f.setValue(kSet, QStringLiteral("afdeling"), afdeling);
        },
        errorText);
}

// Size and place share section PLAS but are separate read-modify-write passes, each leaving the
// other's keys as they are.
bool saveWindowSize(const QString& path, int height, int width, QString* errorText)
{
    return updateSettings(
        path,
        [&](IniFile& f) {
            f.setInt(kPlas, QStringLiteral("hoj"), height);
            f.setInt(kPlas, QStringLiteral("bred"), width);
        },
        errorText);
}

bool saveWindowPlace(const QString& path, int left, int top, QString* errorText)
{
    return updateSettings(
        path,
        [&](IniFile& f) {
            f.setInt(kPlas, QStringLiteral("venstre"), left);
            f.setInt(kPlas, QStringLiteral("top"), top);
        },
        errorText);
}

} // namespace vardolin
