/*
 * Google Test checks for the workstation settings layer: the reversible mail password scrambling,
 * loading the settings INI file into LocalSettings, the save functions that rewrite that file, and
 * the start state of the mail dialog's controls. Most tests write raw bytes to a temporary file
 * with writeBytes, call a load or save function, then compare either parsed fields or the raw
 * bytes read back. Checking raw bytes lets them see encoding, line endings and lines the save
 * should leave alone. Several save tests read their result back through loadLocalSettings, so the
 * save and load functions must agree on key names, flag texts and scrambling.
 */
#include "shell/IniFile.h"
#include "shell/LocalSettings.h"
#include "shell/MailControls.h"
#include "shell/MailPassword.h"
#include "shell/TextFile.h"

#include "support/FileBytes.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

using test::writeBytes;

// Each case is run both ways, so the table fixes the exact stored form and also proves the round
// trip. The stored form uses two upper-case hex digits per character, holding the character's code
// plus one key character, e.g. 'a' (97) + 77 = 174 = AE.
TEST(MailPassword, ScramblesWithTheKeyAndReadsBack)
{
    struct Case {
        const char* what;
        QString password;
        QString stored;
    };
    // Empty text is a valid password and stores as empty text. Code 1, the lowest accepted, gives
    // 1 + 77 = 78 = 4E.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"one character", QStringLiteral("a"), QStringLiteral("AE")},
        {"short", QStringLiteral("Hemmelig1"), QStringLiteral("95C6DFD992C2D2D595")},
        // Characters 15 to 17 use the key from its first character again.
        {"longer than the key", QStringLiteral("abcdefghijklmnopq"),
         QStringLiteral("AEC3D5D092BCD0D6CDCFCDDBDFD5BCD1E3")},
        // 255 + 77 and 248 + 97 pass 255: stored as the sum less 255.
        {"sum passes 255", QStringLiteral("ÿø"), QStringLiteral("4D5A")},
        {"Danish letters", QStringLiteral("Æbleø!"), QStringLiteral("14C3DED12677")},
        {"lowest code", QString(QChar(1)), QStringLiteral("4E")},
    };
    for (const Case& c : cases) {
        const auto stored = scrambleMailPassword(c.password);
        // ASSERT ends the test on a refused password, because the dereference below needs a value.
        ASSERT_TRUE(stored.has_value()) << c.what;
        EXPECT_EQ(*stored, c.stored) << c.what;
        bool valid = false;
        // Unscrambles the expected text rather than the returned one, so a scramble fault cannot
        // be hidden by a matching unscramble fault.
        EXPECT_EQ(unscrambleMailPassword(c.stored, &valid), c.password) << c.what;
        EXPECT_TRUE(valid) << c.what;
    }
}

// Positions 0 to 13 put the tested character under each of the 14 key characters, because the key
// starts again at character 15. Every byte from 1 to 255 is tried in each position, which makes
// 3570 round trips.
TEST(MailPassword, EveryWindows1252CharacterReadsBackInEveryKeyPosition)
{
    for (int position = 0; position < 14; ++position) {
        // The 'x' padding only shifts which key character meets the tested character.
        QString password(position, QLatin1Char('x'));
        for (int code = 1; code <= 255; ++code) {
            const QString character = decodeWindows1252(QByteArray(1, char(code)));
            const QString text = password + character;
            const auto stored = scrambleMailPassword(text);
            ASSERT_TRUE(stored.has_value()) << code;
            // Every accepted character becomes exactly two hex digits, whatever its code.
            ASSERT_EQ(stored->size(), text.size() * 2);
            ASSERT_EQ(unscrambleMailPassword(*stored), text) << position << " " << code;
        }
    }
}

// Invalid stored text gives empty text instead of partly decoded text, and the optional flag
// reports it.
TEST(MailPassword, StoredValuesThatAreNotHexPairs)
{
    // A trailing odd character is ignored.
    EXPECT_EQ(unscrambleMailPassword(QStringLiteral("AE4")), QStringLiteral("a"));
    // A single character is only a trailing odd part, so nothing is decoded and the result is
    // empty.
    EXPECT_EQ(unscrambleMailPassword(QStringLiteral("X")), QString());
    // Lower-case digits read as well.
    EXPECT_EQ(unscrambleMailPassword(QStringLiteral("ae")), QStringLiteral("a"));
    // Anything else gives the empty text and says so.
    for (const char* bad : {"AEZZ", "hemmelig", "A E ", "-1AE"}) {
        // The flag starts true so that the test proves the function clears it. The inputs cover a
        // non-hex pair after a valid one, letters outside hex, spaces and a sign.
        bool valid = true;
        EXPECT_EQ(unscrambleMailPassword(QString::fromLatin1(bad), &valid), QString()) << bad;
        EXPECT_FALSE(valid) << bad;
    }
}

// The euro sign lies outside Latin-1 but has a Windows-1252 byte, so it shows that the character
// codes are Windows-1252 bytes and not Unicode values.
TEST(MailPassword, TheEuroSignIsStoredAsItsWindows1252ByteAndOtherCharactersAreRefused)
{
    // "€" is byte 128 in Windows-1252: 128 + 'M' (77) = 205.
    EXPECT_EQ(scrambleMailPassword(QStringLiteral("€")), QStringLiteral("CD"));
    EXPECT_EQ(unscrambleMailPassword(QStringLiteral("CD")), QStringLiteral("€"));
    // A mixed text round trip, with the euro sign in the middle of other characters.
    const auto stored = scrambleMailPassword(QStringLiteral("pris€100"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(unscrambleMailPassword(*stored), QStringLiteral("pris€100"));

    QChar bad;
    // The optional out-parameter receives the character that has no Windows-1252 byte, here
    // U+2713.
    EXPECT_FALSE(scrambleMailPassword(QStringLiteral("kode✓"), &bad).has_value());
    EXPECT_EQ(bad, QChar(0x2713));
    // Code 0 is refused even though it fits in a byte, so the lowest storable code is 1.
    EXPECT_FALSE(scrambleMailPassword(QString(QChar(0))).has_value());
}

// The temporary folder has no data/setings.ini, so every field must come out as its default.
TEST(LocalSettings, NoFileGivesTheDefaults)
{
    QTemporaryDir dir;
    // settingsFilePath adds data/setings.ini to the folder it is given, so the slash added here is
    // needed.
    const LocalSettings s = loadLocalSettings(settingsFilePath(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(s.dbServer, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.dbPort, 3307);
    EXPECT_EQ(s.dbName, QStringLiteral("vardolin"));
    EXPECT_EQ(s.languageFile, QStringLiteral("Ikke fundet"));
    EXPECT_EQ(s.window.height, 750);
    EXPECT_EQ(s.window.width, 1100);
    EXPECT_EQ(s.window.left, 455);
    EXPECT_EQ(s.window.top, 236);
    EXPECT_EQ(s.printpass, 1);
    EXPECT_EQ(s.afdeling, QString());
    EXPECT_FALSE(s.mail.ownMailForm);
    EXPECT_FALSE(s.mail.loginNeeded);
    EXPECT_FALSE(s.mail.secondAccount);
    EXPECT_TRUE(s.mail.senderName.isEmpty());
    EXPECT_TRUE(s.mail.password.isEmpty());
    EXPECT_TRUE(s.mail.userName2.isEmpty());
    EXPECT_TRUE(s.mail.password2.isEmpty());
}

TEST(LocalSettings, SettingsFileLiesInTheDataFolder)
{
    // Plain joining with no slash inserted: the caller must pass the folder with its trailing
    // slash.
    EXPECT_EQ(settingsFilePath(QStringLiteral("/opt/vardolin/")),
              QStringLiteral("/opt/vardolin/data/setings.ini"));
}

// Covers every section with CRLF lines. passw holds the stored form of Hemmelig1 from the first
// test, and passw2 holds that of "a", so the loader must unscramble both.
TEST(LocalSettings, ReadsEveryKeyOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    // Byte F8 is not valid UTF-8 here, yet it reads back as ø, so a file like this is decoded as
    // Windows-1252.
    writeBytes(path, QByteArray("[IPAD]\r\nip=db.firma.dk\r\nport=3306\r\nserver=udlejning\r\n"
                                "[SPROG]\r\nfil=Dansk.lng\r\n"
                                "[POST]\r\nnavn=Udlejning A/S\r\nemail=ordre@firma.dk\r\n"
                                "smtp=smtp.firma.dk\r\nunavn=ordre\r\npassw=95C6DFD992C2D2D595\r\n"
                                "cxc8=True\r\ncxc7=True\r\ncxr1=False\r\ncxr2=True\r\n"
                                "unavn2=konto2\r\npassw2=AE\r\n"
                                "[PLAS]\r\nhoj=900\r\nbred=1400\r\nventre=1\r\nvenstre=10\r\ntop=20\r\n"
                                "[set]\r\nprintpass=0\r\nafdeling=K\xF8" "benhavn\r\n"));
    const LocalSettings s = loadLocalSettings(path);
    EXPECT_EQ(s.dbServer, QStringLiteral("db.firma.dk"));
    EXPECT_EQ(s.dbPort, 3306);
    EXPECT_EQ(s.dbName, QStringLiteral("udlejning"));
    EXPECT_EQ(s.languageFile, QStringLiteral("Dansk.lng"));
    EXPECT_EQ(s.mail.senderName, QStringLiteral("Udlejning A/S"));
    EXPECT_EQ(s.mail.senderAddress, QStringLiteral("ordre@firma.dk"));
    EXPECT_EQ(s.mail.smtpServer, QStringLiteral("smtp.firma.dk"));
    EXPECT_EQ(s.mail.userName, QStringLiteral("ordre"));
    EXPECT_EQ(s.mail.password, QStringLiteral("Hemmelig1"));
    EXPECT_TRUE(s.mail.ownMailForm);
    EXPECT_TRUE(s.mail.loginNeeded);
    // secondAccount comes from cxr1=False. The cxr2 line is not what sets it; a later test shows
    // cxr2 is never read.
    EXPECT_TRUE(s.mail.secondAccount);
    EXPECT_EQ(s.mail.userName2, QStringLiteral("konto2"));
    EXPECT_EQ(s.mail.password2, QStringLiteral("a"));
    EXPECT_EQ(s.window.height, 900);
    EXPECT_EQ(s.window.width, 1400);
    EXPECT_EQ(s.window.left, 10);
    EXPECT_EQ(s.window.top, 20);
    EXPECT_EQ(s.printpass, 0);
    EXPECT_EQ(s.afdeling, QStringLiteral("København"));
}

// Surrounding double quotes are stripped from both text and number values.
TEST(LocalSettings, QuotedValuesAreReadWithoutTheirQuotes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    writeBytes(path, QByteArray("[IPAD]\r\nip=\"db.firma.dk\"\r\nport=\"3306\"\r\n"
                                "[SPROG]\r\nfil=\"Dansk.lng\"\r\n"
                                "[set]\r\nafdeling=\"K\xF8" "benhavn\"\r\n"));
    const LocalSettings s = loadLocalSettings(path);
    EXPECT_EQ(s.languageFile, QStringLiteral("Dansk.lng"));
    EXPECT_EQ(s.dbServer, QStringLiteral("db.firma.dk"));
    EXPECT_EQ(s.dbPort, 3306);
    EXPECT_EQ(s.afdeling, QStringLiteral("København"));

    // Writing other keys leaves the quoted lines as they were.
    ASSERT_TRUE(saveWindowSize(path, 800, 1200));
    const QByteArray bytes = test::readBytes(path);
    EXPECT_TRUE(bytes.contains("\r\nfil=\"Dansk.lng\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\r\nip=\"db.firma.dk\"\r\n")) << bytes.toStdString();
    // After the rewrite the quotes are still stripped when the file is read.
    EXPECT_EQ(loadLocalSettings(path).languageFile, QStringLiteral("Dansk.lng"));
}

// Each case checks the file's first bytes, to see its byte-order mark, encoding and line endings,
// and checks the department line as bytes.
TEST(LocalSettings, CloseTimeRewriteKeepsTheFilesEncodingAndEveryCharacter)
{
    struct Case {
        const char* what;
        QByteArray before;
        QString afdeling;
        QByteArray startsWith; // the file's first bytes after the rewrite
        QByteArray holds;      // the department's line as written
    };
    const Case cases[] = {
        {"windows-1252", QByteArray("[POST]\r\nnavn=S\xF8ren\r\n"), QStringLiteral("Køge €"),
         QByteArray("[POST]\r\nnavn=S\xF8ren\r\n"), QByteArray("afdeling=K\xF8ge \x80\r\n")},
        {"utf-8", QByteArray("[POST]\nnavn=Søren\n"), QStringLiteral("Køge €"),
         QByteArray("[POST]\r\nnavn=Søren\r\n"), QByteArray("afdeling=Køge €\r\n")},
        {"utf-8 with byte-order mark", QByteArray("\xEF\xBB\xBF[POST]\r\nnavn=Søren\r\n"),
         QStringLiteral("Køge"), QByteArray("\xEF\xBB\xBF[POST]\r\nnavn=Søren\r\n"),
         QByteArray("afdeling=Køge\r\n")},
        // Windows-1252 has no byte for these: the file becomes UTF-8 with a
        // byte-order mark rather than storing "?".
        {"windows-1252, omega", QByteArray("[POST]\r\nnavn=S\xF8ren\r\n"), QStringLiteral("Ω-lager"),
         QByteArray("\xEF\xBB\xBF[POST]\r\nnavn=Søren\r\n"), QByteArray("afdeling=Ω-lager\r\n")},
        {"windows-1252, check mark", QByteArray("[POST]\r\nnavn=S\xF8ren\r\n"), QStringLiteral("✓ Køge"),
         QByteArray("\xEF\xBB\xBF[POST]\r\nnavn=Søren\r\n"), QByteArray("afdeling=✓ Køge\r\n")},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    // One path serves all cases; writeBytes replaces the file each time.
    for (const Case& c : cases) {
        writeBytes(path, c.before);
        QString error;
        // The second argument, 0, is the value read back as printpass below.
        ASSERT_TRUE(saveWorkstationSettings(path, 0, c.afdeling, &error)) << c.what;
        const QByteArray bytes = test::readBytes(path);
        // Expected results: Windows-1252 stays without a mark and the euro sign becomes byte 80;
        // LF-only lines become CRLF; an existing byte-order mark is kept; switching to UTF-8
        // re-encodes the old ø as two bytes.
        EXPECT_TRUE(bytes.startsWith(c.startsWith)) << c.what << ": " << bytes.toStdString();
        EXPECT_TRUE(bytes.contains(c.holds)) << c.what << ": " << bytes.toStdString();
        // No '?' may appear, so a character without a byte is never replaced by one.
        EXPECT_FALSE(bytes.contains('?')) << c.what;
        const LocalSettings s = loadLocalSettings(path);
        EXPECT_EQ(s.afdeling, c.afdeling) << c.what;
        EXPECT_EQ(s.printpass, 0) << c.what;
        // The existing navn line survives every rewrite and decodes correctly in each encoding.
        EXPECT_EQ(s.mail.senderName, QStringLiteral("Søren")) << c.what;
    }
}

// Only the exact text "True" sets cxc8 or cxc7. For cxr1, only the exact text "False" selects the
// second account. Other letter case, digits, an empty value or a missing key all give false.
TEST(LocalSettings, MailFlagsCountOnlyTheirExactTexts)
{
    struct Case {
        const char* line; // POST line, or nothing
        bool ownMailForm;
        bool loginNeeded;
        bool secondAccount;
    };
    const Case cases[] = {
        {nullptr, false, false, false},
        {"cxc8=True", true, false, false},
        {"cxc8=true", false, false, false},
        {"cxc8=TRUE", false, false, false},
        {"cxc8=1", false, false, false},
        {"cxc7=True", false, true, false},
        {"cxc7=Yes", false, false, false},
        {"cxr1=False", false, false, true},
        {"cxr1=false", false, false, false},
        {"cxr1=", false, false, false},
        {"cxr1=True", false, false, false},
        {"cxr1=0", false, false, false},
        // cxr2 is written for the record, never read.
        {"cxr2=True", false, false, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    for (const Case& c : cases) {
        // Each case has a POST section with at most one key, so the other two flags are always
        // missing.
        QByteArray text("[POST]\r\n");
        if (c.line)
            text += QByteArray(c.line) + "\r\n";
        writeBytes(path, text);
        const LocalSettings s = loadLocalSettings(path);
        const char* what = c.line ? c.line : "(missing)";
        EXPECT_EQ(s.mail.ownMailForm, c.ownMailForm) << what;
        EXPECT_EQ(s.mail.loginNeeded, c.loginNeeded) << what;
        EXPECT_EQ(s.mail.secondAccount, c.secondAccount) << what;
    }
}

TEST(LocalSettings, MailSaveWritesEveryKeyAndKeepsTheSecondAccount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    // The file starts with an IPAD key, an old POST name and a foreign section. The foreign value
    // shows that a line splits at its first '=' only, and that ';' and ',' are kept.
    writeBytes(path, QByteArray("[IPAD]\r\nip=10.0.0.1\r\n[POST]\r\nnavn=gammel\r\n[Fremmed]\r\na=b=c;d,e\r\n"));

    MailAccountSettings mail;
    mail.ownMailForm = true;
    mail.senderName = QStringLiteral("Søren Ærø");
    mail.senderAddress = QStringLiteral("soren@firma.dk");
    mail.smtpServer = QStringLiteral("smtp.firma.dk");
    mail.userName = QStringLiteral("soren");
    mail.password = QStringLiteral("Hemmelig1");
    mail.loginNeeded = true;
    mail.secondAccount = true;
    mail.userName2 = QStringLiteral("relay");
    mail.password2 = QStringLiteral("abcdefghijklmnopq");
    QString error;
    // The error text is printed only if the save fails.
    ASSERT_TRUE(saveMailSettings(path, mail, &error)) << error.toStdString();

    // The file is read with IniFile so the raw stored texts can be checked; loadLocalSettings
    // would unscramble them.
    const auto ini = IniFile::load(path);
    ASSERT_TRUE(ini.has_value());
    const QString post = QStringLiteral("POST");
    EXPECT_EQ(ini->value(post, QStringLiteral("cxc8")), QStringLiteral("True"));
    EXPECT_EQ(ini->value(post, QStringLiteral("navn")), QStringLiteral("Søren Ærø"));
    EXPECT_EQ(ini->value(post, QStringLiteral("passw")), QStringLiteral("95C6DFD992C2D2D595"));
    EXPECT_EQ(ini->value(post, QStringLiteral("cxc7")), QStringLiteral("True"));
    // With the second account chosen, cxr1 is False and cxr2 is True; the two keys always hold
    // opposite values.
    EXPECT_EQ(ini->value(post, QStringLiteral("cxr1")), QStringLiteral("False"));
    EXPECT_EQ(ini->value(post, QStringLiteral("cxr2")), QStringLiteral("True"));
    EXPECT_EQ(ini->value(post, QStringLiteral("unavn2")), QStringLiteral("relay"));
    // The second password is stored scrambled, like the first.
    EXPECT_EQ(ini->value(post, QStringLiteral("passw2")),
              QStringLiteral("AEC3D5D092BCD0D6CDCFCDDBDFD5BCD1E3"));
    EXPECT_EQ(ini->value(QStringLiteral("IPAD"), QStringLiteral("ip")), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(ini->value(QStringLiteral("Fremmed"), QStringLiteral("a")), QStringLiteral("b=c;d,e"));

    // Everything, the second account included, comes back at the next start.
    const LocalSettings s = loadLocalSettings(path);
    EXPECT_TRUE(s.mail.ownMailForm);
    EXPECT_EQ(s.mail.senderName, mail.senderName);
    EXPECT_EQ(s.mail.senderAddress, mail.senderAddress);
    EXPECT_EQ(s.mail.smtpServer, mail.smtpServer);
    EXPECT_EQ(s.mail.userName, mail.userName);
    EXPECT_EQ(s.mail.password, mail.password);
    EXPECT_TRUE(s.mail.loginNeeded);
    EXPECT_TRUE(s.mail.secondAccount);
    EXPECT_EQ(s.mail.userName2, mail.userName2);
    EXPECT_EQ(s.mail.password2, mail.password2);

    // Choosing the first account again writes both radio keys.
    mail.secondAccount = false;
    // The error pointer is optional.
    ASSERT_TRUE(saveMailSettings(path, mail));
    const auto after = IniFile::load(path);
    EXPECT_EQ(after->value(post, QStringLiteral("cxr1")), QStringLiteral("True"));
    EXPECT_EQ(after->value(post, QStringLiteral("cxr2")), QStringLiteral("False"));
    EXPECT_FALSE(loadLocalSettings(path).mail.secondAccount);
}

// Three saves are refused: one for a character in the password, one in the second password, one in
// the sender name. The file stays byte-identical, so checking happens before anything is written.
TEST(LocalSettings, MailSaveRefusesWhatTheFileCannotHoldAndWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    const QByteArray before("[POST]\r\npassw=AE\r\n");
    writeBytes(path, before);

    MailAccountSettings mail;
    // The euro sign has a byte, so the message must name ✓, the first character that does not.
    mail.password = QStringLiteral("kode€✓");
    QString error;
    EXPECT_FALSE(saveMailSettings(path, mail, &error));
    // The message names the character that cannot be stored, not the euro sign.
    EXPECT_EQ(error, QStringLiteral("Adgangskoden kan ikke gemmes: tegnet \"✓\" (U+2713) kan ikke gemmes i "
                                    "indstillingsfilen. Brug et andet tegn i stedet."));

    mail.password.clear();
    // U+4E2D has no Windows-1252 byte, so the second password is checked like the first.
    mail.password2 = QStringLiteral("\u4E2D");
    EXPECT_FALSE(saveMailSettings(path, mail, &error));

    mail.password2.clear();
    // The department save switches the file to UTF-8 for such characters, but the mail save
    // refuses a sender name holding one.
    mail.senderName = QStringLiteral("Zoë \u4E2D");
    EXPECT_FALSE(saveMailSettings(path, mail, &error));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The final bytes are compared with the bytes written before the three refused saves.
    EXPECT_EQ(f.readAll(), before);
}

TEST(LocalSettings, AFileHoldingAPasswordIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    // The mask 0x7077 keeps the owner, group and other bits and drops Qt's User bits (0x0700),
    // which describe the current user and not the file's mode.
    const auto mode = [&path] { return int(QFile::permissions(path) & QFileDevice::Permissions(0x7077)); };
    constexpr int ownerOnly = 0x6000; // ReadOwner | WriteOwner: 0600
    writeBytes(path, QByteArray("[IPAD]\r\nip=127.0.0.1\r\n"));
    // Starts at 0644 so that any narrowing can be seen.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));

    // No password: the file keeps its mode.
    ASSERT_TRUE(saveWorkstationSettings(path, 1, QStringLiteral("Køge")));
    // 0x6044 is 0644. Saving without any password does not change the mode.
    EXPECT_EQ(mode(), 0x6044);

    MailAccountSettings mail;
    mail.password = QStringLiteral("pris€100");
    QString error;
    ASSERT_TRUE(saveMailSettings(path, mail, &error)) << error.toStdString();
    // Saving a mail password narrows the file to owner read and write.
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_EQ(loadLocalSettings(path).mail.password, QStringLiteral("pris€100"));
    // Every later write keeps it so.
    ASSERT_TRUE(saveWindowSize(path, 800, 1200));
    EXPECT_EQ(mode(), ownerOnly);

    // A new file written with a password, and a file holding an FTP code.
    const QString fresh = dir.filePath(QStringLiteral("ny.ini"));
    mail.password.clear();
    mail.password2 = QStringLiteral("anden");
    // Only the second password is set here. The new file still gets 0600, so either password key
    // is enough.
    ASSERT_TRUE(saveMailSettings(fresh, mail));
    EXPECT_EQ(int(QFile::permissions(fresh) & QFileDevice::Permissions(0x7077)), ownerOnly);
    const QString ftp = dir.filePath(QStringLiteral("ftp.ini"));
    writeBytes(ftp, QByteArray("[ADRESSER]\r\nskabelonkode=hemmelig\r\n"));
    ASSERT_TRUE(QFile::setPermissions(ftp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    // The workstation save sets no password itself; the tightening comes from the skabelonkode
    // line already in the file.
    ASSERT_TRUE(saveWorkstationSettings(ftp, 1, QString()));
    EXPECT_EQ(int(QFile::permissions(ftp) & QFileDevice::Permissions(0x7077)), ownerOnly);
}

TEST(LocalSettings, SaveToAFolderThatIsNotThereFailsWithADanishText)
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("fil"));
    // A regular file stands where the folder should be, so the path below it cannot be written.
    writeBytes(notAFolder, "x");
    QString error;
    EXPECT_FALSE(saveWorkstationSettings(notAFolder + QStringLiteral("/setings.ini"), 1,
                                         QString(), &error));
    // On failure the message is Danish text for the user and starts with this word.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Indstillingsfilen"))) << error.toStdString();
}

TEST(LocalSettings, ShippedSettingsFilePointsAtThePrivateServer)
{
    // The shipped settings file in the source tree, not a temporary copy.
    const QString path = test::sourceDir() + QStringLiteral("/data/setings.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\r\n"));
    // "\n\n" appears only where a line ends in a bare LF; "\r\n\r\n" does not contain it.
    EXPECT_FALSE(bytes.contains("\n\n")) << "LF without CR";

    const LocalSettings s = loadLocalSettings(path);
    EXPECT_EQ(s.dbServer, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.dbPort, 3307);
    EXPECT_EQ(s.dbName, QStringLiteral("vardolin"));
    EXPECT_EQ(s.languageFile, QStringLiteral("Dansk.lng"));
    // Guards against a language file name ending in .ini, in any letter case.
    EXPECT_NE(s.languageFile.toLower(), QStringLiteral("dansk.ini"));
    EXPECT_EQ(s.window.height, 750);
    EXPECT_EQ(s.window.width, 1100);
    EXPECT_EQ(s.window.left, 455);
    EXPECT_EQ(s.window.top, 236);
    EXPECT_EQ(s.printpass, 1);
    EXPECT_TRUE(s.afdeling.isEmpty());
    EXPECT_FALSE(s.mail.ownMailForm);
    EXPECT_FALSE(s.mail.secondAccount);
    // The outside addresses are listed but not configured; the accounts keep
    // the program's defaults.
    EXPECT_TRUE(s.addresses.update.isEmpty());
    EXPECT_TRUE(s.addresses.phoneLookup.isEmpty());
    EXPECT_TRUE(s.addresses.shopWebAddress.isEmpty());
    EXPECT_EQ(s.addresses.ftpPassword, QStringLiteral("tesmuq2741"));
    EXPECT_EQ(s.addresses.ftpPauseMs, 1000);
}

// Values are trimmed of surrounding spaces. ftppause=0 is read as 0 rather than replaced by the
// default. The missing support mail key stays empty.
TEST(LocalSettings, OutsideAddressesAreReadTrimmed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    writeBytes(path, "[ADRESSER]\r\nwebshop= https://shop.example.dk/ \r\nftppause=0\r\n"
                     "ftpkode=andet\r\nopdatering=https://opdater.example.dk/vardolin.txt\r\n");
    const OutsideAddresses a = loadLocalSettings(path).addresses;
    EXPECT_EQ(a.shopWebAddress, QStringLiteral("https://shop.example.dk/"));
    EXPECT_EQ(a.ftpPauseMs, 0);
    EXPECT_EQ(a.ftpPassword, QStringLiteral("andet"));
    EXPECT_EQ(a.update, QStringLiteral("https://opdater.example.dk/vardolin.txt"));
    EXPECT_TRUE(a.supportMail.isEmpty());
}

// Arguments are cxc7, the second account flag, then the own mail form flag. The table shows that
// the mail panel follows the own form flag, and that the login panel and account choice also need
// login. The checked radio and the second account fields follow the second account flag alone.
TEST(MailControls, EnablingAfterLoading)
{
    struct Case {
        bool login, second, own;
        MailControlsState expected;
    };
    //                                 mail   login  choice first  second fields
    const Case cases[] = {
        {false, false, false, {false, false, false, true, false, false}},
        {true, false, true, {true, true, true, true, false, false}},
        {true, true, true, {true, true, true, false, true, true}},
        {false, true, true, {true, false, false, false, true, true}},
        {false, false, true, {true, false, false, true, false, false}},
        // Without the own mail form, the login part is disabled whatever cxc7 says.
        {true, false, false, {false, false, false, true, false, false}},
        {true, true, false, {false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        // The argument order differs from the Case field order only in name; login comes first, as
        // in the struct.
        const MailControlsState s = mailControlsAtStart(c.login, c.second, c.own);
        const auto what = ::testing::Message() << c.login << c.second << c.own;
        EXPECT_EQ(s.mailPanelEnabled, c.expected.mailPanelEnabled) << what;
        EXPECT_EQ(s.loginPanelEnabled, c.expected.loginPanelEnabled) << what;
        EXPECT_EQ(s.accountChoiceEnabled, c.expected.accountChoiceEnabled) << what;
        EXPECT_EQ(s.firstAccountChecked, c.expected.firstAccountChecked) << what;
        EXPECT_EQ(s.secondAccountChecked, c.expected.secondAccountChecked) << what;
        EXPECT_EQ(s.secondAccountFieldsEnabled, c.expected.secondAccountFieldsEnabled) << what;
    }
}

} // namespace
