/*
 * Tests the phone look-up: two readers pull a name, street, post code and town out of a person
 * page and a company page by their class texts, and two builders form those pages' addresses.
 * usePhoneLookup copies the lines it is given onto a customer card. lookUpPhoneNumber fetches the
 * person page first and turns to the company page when no name is found there. The server fixture
 * serves files from a temporary folder through a local HTTP peer, so each test writes a page with
 * put before asking for it. A failure comes back as a message with no lines, and PhoneLookupDialog
 * shows such a message through the prompter.
 */
#include "masterdata/CustomerCard.h"
#include "masterdata/PhoneLookup.h"

#include "support/LocalPeers.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// A person page with two hits, laid out as the directory writes it.
const QByteArray twoHits = R"(<html><body>
<div class="hits">
        <h2 class="hit-name">
          <a href="/p/1">
            <span>
        Søren Ærbø Østergård</span>
          </a>
        <div class="hit-address">
          <span class="hit-street-address">
          Åvej 12, 1. tv</span>
          <span class="hit-postal-code">8000<span class="adr-section-break">,</span></span>
          <span class="hit-address-locality">Aarhus C</span>
        </div>
        <h2 class="hit-name">
          <a href="/p/2">
            <span>
        Anden Person</span>
          </a>
          <span class="hit-street-address">
          Andenvej 2</span>
          <span class="hit-postal-code">5000</span>
          <span class="hit-address-locality">Odense C</span>
</div></body></html>
)";

// A company page with CRLF line ends; the name sits in the alt text of the logo image.
const QByteArray company = "<html>\r\n<div>\r\n  <img class=\"hit-logotype\" alt=\"Telt &amp; Fest ApS\" src=\"l.png\">\r\n"
                           "  <span class=\"street-address\">Industrivej 4</span>\r\n"
                           "  <span class=\"postal-code\">7100</span>\r\n"
                           "  <span class=\"locality\">Vejle</span></span>\r\n</div>\r\n</html>\r\n";

TEST(PhoneLookupPages, PersonPageWithTwoHits)
{
    // Name and street are taken from the column of their search texts, which
    // drops the page's indentation; the towns of both hits follow.
    EXPECT_EQ(readPersonPage(twoHits),
              QStringList({"Søren Ærbø Østergård", "Åvej 12, 1. tv", "8000", "Aarhus C", "Odense C"}));
}

TEST(PhoneLookupPages, CompanyPage)
{
    // The entity &amp; is kept as written, so the reader returns the name still HTML-escaped.
    EXPECT_EQ(readCompanyPage(company), QStringList({"Telt &amp; Fest ApS", "Industrivej 4", "7100", "Vejle"}));
}

TEST(PhoneLookupPages, PagesWithoutTheSearchTexts)
{
    // Pages without the class texts give an empty list rather than a failure, and so does a page
    // with no bytes at all.
    EXPECT_TRUE(readPersonPage("<html><body>Ingen resultater</body></html>").isEmpty());
    EXPECT_TRUE(readCompanyPage("<html><body>Ingen resultater</body></html>").isEmpty());
    EXPECT_TRUE(readPersonPage(QByteArray()).isEmpty());
    // A name without a street: the name alone; a name at the page's end: empty.
    EXPECT_EQ(readPersonPage("<h2 class=\"hit-name\">\n\n\nNavn</span>\n"), QStringList({"Navn"}));
    // The name is read three lines below its class text, as in both hits above; when the page ends
    // first, the result is one empty name rather than an empty list.
    EXPECT_EQ(readPersonPage("<h2 class=\"hit-name\">"), QStringList({""}));
}

TEST(PhoneLookupPages, Addresses)
{
    // Spaces and the ampersand in the number are percent-encoded, so 12 34&56 stays one path part:
    // 12%2034%2656.
    EXPECT_EQ(personPageAddress(QStringLiteral("https://www.example.dk/"), QStringLiteral("12 34&56")),
              "https://www.example.dk/person/resultat/12%2034%2656");
    // The company address puts the number before a fixed page name, whose non-ASCII letter is sent
    // as percent-encoded UTF-8.
    EXPECT_EQ(companyPageAddress(QStringLiteral("https://www.example.dk/"), QStringLiteral("86123456")),
              "https://www.example.dk/86123456/s%C3%B8g.cs");
}

TEST(PhoneLookupUse, FillsTheCardAndTheOrdersNumber)
{
    CustomerCard card;
    card.number = QStringLiteral("86123456");
    card.name = QStringLiteral("gammelt");
    QString orderNumber;
    // The street line still carries its closing span tag; the use strips it, so the card gets Åvej
    // 12.
    usePhoneLookup({QStringLiteral("Søren"), QStringLiteral("Åvej 12</span>"), QStringLiteral("8000"),
                    QStringLiteral("Aarhus C")},
                   card, orderNumber);
    // The card had no phone, so its number is taken as the phone, and the order's number follows
    // the phone.
    EXPECT_EQ(card.phone, "86123456");
    EXPECT_EQ(orderNumber, "86123456");
    EXPECT_EQ(card.name, "Søren");
    EXPECT_EQ(card.address, "Åvej 12");
    EXPECT_EQ(card.postCode, "8000");
    EXPECT_EQ(card.town, "Aarhus C");

    // An empty memo empties the four fields; a phone already there stays.
    card.phone = QStringLiteral("11223344");
    // An empty list blanks name, address, post code and town, but keeps the phone already set,
    // which the order's number then takes.
    usePhoneLookup({}, card, orderNumber);
    EXPECT_EQ(orderNumber, "11223344");
    EXPECT_EQ(card.name, "");
    EXPECT_EQ(card.address, "");
    EXPECT_EQ(card.postCode, "");
    EXPECT_EQ(card.town, "");
}

class PhoneLookupServer : public ::testing::Test {
protected:
    // The peer serves the temporary folder, so that folder must exist first; members are built in
    // declaration order, so root must stay declared before server.
    PhoneLookupServer() : server(root.path()) {}
    void put(const QString& path, const QByteArray& bytes)
    {
        // Makes any missing subfolders, then writes the file, so a later request for that path
        // finds it.
        const QString file = root.path() + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Every look-up in these tests uses the tlf/ subfolder as its base address.
    QString base() const { return server.url(QStringLiteral("tlf/")); }

    QTemporaryDir root;
    HttpPeer server;
};

TEST_F(PhoneLookupServer, ThePersonPageThenTheCompanyPage)
{
    ASSERT_TRUE(server.started()) << server.errorText().toStdString();
    put(QStringLiteral("tlf/person/resultat/86123456"), twoHits);
    // Blanks around the number are trimmed before the page address is built; otherwise the request
    // would miss the file tlf/person/resultat/86123456.
    const PhoneLookupOutcome person = lookUpPhoneNumber(base(), QStringLiteral(" 86123456 "));
    EXPECT_FALSE(person.message);
    EXPECT_EQ(person.lines.size(), 5);

    // No name on the person page: the company page.
    put(QStringLiteral("tlf/person/resultat/75000000"), "<html>ingen</html>");
    // The file name is written as plain UTF-8, while the request carries it percent-encoded, as
    // the address test shows.
    put(QStringLiteral("tlf/75000000/søg.cs"), company);
    const PhoneLookupOutcome firm = lookUpPhoneNumber(base(), QStringLiteral("75000000"));
    EXPECT_FALSE(firm.message);
    EXPECT_EQ(firm.lines, QStringList({"Telt &amp; Fest ApS", "Industrivej 4", "7100", "Vejle"}));
}

// The address is read from the settings file at each look-up: a file
// changed while the program runs counts at once.
TEST_F(PhoneLookupServer, TheAddressIsReadFromTheSettingsFileAtEachLookUp)
{
    ASSERT_TRUE(server.started()) << server.errorText().toStdString();
    put(QStringLiteral("tlf/person/resultat/86123456"), twoHits);
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.path() + QStringLiteral("/data")));
    const QString folder = program.path() + QLatin1Char('/');
    auto writeAddress = [&](const QString& address) {
        // The look-up address is kept as tlfopslag in the ADRESSER group of this file below the
        // program folder.
        QFile file(folder + QStringLiteral("data/setings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[ADRESSER]\r\ntlfopslag=" + address.toUtf8() + "\r\n");
    };

    // First a port with nothing listening, so the look-up fails; then the served base, which
    // succeeds in the same run and so shows the file is read again.
    writeAddress(QStringLiteral("http://127.0.0.1:%1/").arg(freeTcpPort()));
    EXPECT_TRUE(lookUpPhoneNumber(phoneLookupAddress(folder), QStringLiteral("86123456")).message);
    writeAddress(base());
    const PhoneLookupOutcome found = lookUpPhoneNumber(phoneLookupAddress(folder), QStringLiteral("86123456"));
    EXPECT_FALSE(found.message);
    EXPECT_EQ(found.lines.size(), 5);
}

TEST_F(PhoneLookupServer, FailuresAreTold)
{
    ASSERT_TRUE(server.started()) << server.errorText().toStdString();
    // 404 on the person page.
    const PhoneLookupOutcome missing = lookUpPhoneNumber(base(), QStringLiteral("99999999"));
    ASSERT_TRUE(missing.message);
    EXPECT_TRUE(missing.message->startsWith(phoneLookupDownloadError));
    EXPECT_TRUE(missing.lines.isEmpty());

    // A closed port.
    const PhoneLookupOutcome closed =
        lookUpPhoneNumber(QStringLiteral("http://127.0.0.1:%1/").arg(freeTcpPort()), QStringLiteral("1"));
    ASSERT_TRUE(closed.message);
    EXPECT_TRUE(closed.message->startsWith(phoneLookupDownloadError));

    // No base address.
    const PhoneLookupOutcome none = lookUpPhoneNumber(QString(), QStringLiteral("1"));
    ASSERT_TRUE(none.message);
    EXPECT_TRUE(none.message->contains(QStringLiteral("tlfopslag")));
}

TEST_F(PhoneLookupServer, TheDialogShowsTheLinesAndTellsAFailure)
{
    ASSERT_TRUE(server.started()) << server.errorText().toStdString();
    put(QStringLiteral("tlf/person/resultat/86123456"), twoHits);
    ScriptedPrompter prompter;
    // The dialog reports failures through the scripted prompter, which records what would have
    // been shown.
    PhoneLookupDialog dialog(prompter, base(), QStringLiteral("86123456"));
    dialog.lookUp();
    EXPECT_EQ(dialog.lines().size(), 5);
    EXPECT_EQ(dialog.windowTitle(), "Fundet Online");

    // No page is written for 404, so the dialog shows exactly one message, the download error, and
    // keeps no lines.
    PhoneLookupDialog failing(prompter, base(), QStringLiteral("404"));
    failing.lookUp();
    EXPECT_TRUE(failing.lines().isEmpty());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown().front().text.startsWith(QStringLiteral("Error in HTML file download")));
}

} // namespace
