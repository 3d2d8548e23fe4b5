// The sample firm mails its documents with a subject and a text of its own:
// what scripts/run --sample loads fills the setup row's mail texts.

#include "documents/MailDocument.h"
#include "shell/Database.h"
#include "support/MariaDb.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class SampleMailTexts : public DatabaseTest {
protected:
    SampleMailTexts() { testDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/sample.sql")); }
};

TEST_F(SampleMailTexts, EveryMailedDocumentHasASubjectAndAText)
{
    QSqlQuery query = db().exec(QStringLiteral("SELECT * FROM setup"));
    ASSERT_TRUE(query.next());
    const DataRow setup = DataRow::fromRecord(query.record());
    SavedOrder order;
    order.occasion = QStringLiteral("Sølvbryllup");
    struct Case {
        MailedDocument document;
        const char* word; // what the subject names
    };
    const Case cases[] = {
        {MailedDocument::Confirmation, "Ordrebekræftelse"}, {MailedDocument::Invoice, "Faktura"},
        {MailedDocument::InvoiceCopy, "Faktura"},           {MailedDocument::Quote, "Tilbud"},
        {MailedDocument::CreditNote, "Kreditnota"},         {MailedDocument::DeliveryNote, "Følgeseddel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const QString subject = mailSubject(c.document, setup, order);
        EXPECT_TRUE(subject.contains(QString::fromUtf8(c.word))) << subject.toStdString();
        EXPECT_TRUE(subject.contains(QStringLiteral("Fest & Telt"))) << subject.toStdString();
        // The occasion is not glued to a subject that is a sentence of its own.
        EXPECT_FALSE(subject.contains(order.occasion)) << subject.toStdString();
        const QString body = mailBody(c.document, setup, QString());
        EXPECT_TRUE(body.startsWith(QStringLiteral("Kære kunde"))) << body.toStdString();
        EXPECT_TRUE(body.contains(QStringLiteral("Med venlig hilsen\nFest & Telt Udlejning ApS")))
            << body.toStdString();
    }
}

} // namespace
