#pragma once

// What the archive-print and batch-print tests share besides the printing
// tests' recorders: the list and dialogs as the test sets them, and a small
// business with orders of every status.

#include "documents/DocumentJob.h"
#include "documents/DocumentTestSupport.h"
#include "documents/MailDocument.h"
#include "documents/PrintOrder.h"
#include "documents/PrintTestSupport.h"
#include "platform/MailClient.h"
#include "shell/AppState.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vardolin::test {

class FakeListAndDialogs final : public ListedDocumentsLink, public PrintDialogsLink {
public:
    qint64 selected = 0;
    QList<qint64> ticked;
    bool orderScreen = false;
    int reloads = 0;
    QList<qint64> checked;
    int dialogs = 0;
    PrintDialogResult choice;
    PrintDialogSetup shownSetup;

    qint64 selectedDocumentId() override { return selected; }
    QList<qint64> tickedDocumentIds() override { return ticked; }
    bool orderScreenShowing() override { return orderScreen; }
    void reloadList() override { ++reloads; }
    void checkCustomer(qint64 orderId) override { checked << orderId; }
    PrintDialogResult runPrintDialog(const PrintDialogSetup& setup) override
    {
        ++dialogs;
        shownSetup = setup;
        return choice;
    }
};

// The own mail form, which the archive and batch prints never show.
class NoMailForm final : public MailFormLink {
public:
    int shown = 0;
    FormMailResult run(const MailFormContent&) override
    {
        ++shown;
        return {true, false, {}, {}};
    }
};

class ArchiveBatchTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        db().exec(QStringLiteral("UPDATE setup SET faknr = 5000, kreditnr = 70, ordrenr = 1234, "
                                 "afhent = 'Hentes på lageret', ordud = 1, folud = 1, fakud = 2, kredud = 3"));
        addCustomer(db(), {.custnr = "20456789", .name = "Åge Ærø", .address = "Søndergade 5", .postnr = "8000",
                           .town = "Aarhus C", .orderCounter = 4});
    }

    // An order of the customer with its own address and a few lines;
    // "3" gets invoice 4711, "8" credit note 33.
    qint64 addOrder(const QString& ordrenr, const QString& status, int lines = 2)
    {
        const qint64 id = addCustomerOrder(db(), ordrenr, status, lines);
        if (status == QLatin1String("3"))
            db().exec(QStringLiteral("UPDATE mainordre SET faknr = '4711' WHERE ID = ?"), {id});
        if (status == QLatin1String("8"))
            db().exec(QStringLiteral("UPDATE mainordre SET kreditnr = '33' WHERE ID = ?"), {id});
        return id;
    }

    QString head(qint64 id, const char* column) { return headValue(db(), id, column); }
    qint64 setupValue(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM setup").arg(QLatin1String(column))).toLongLong();
    }
    static QString text(int id) { return danishTexts().textById(id); }

    AppState state;
    ScriptedPrompter prompter;
    FakeListAndDialogs links;
    DocumentRecorder output;
    // The mail client's road: the PDFs go below a program folder of their own.
    QTemporaryDir program;
    RecordingMailClient client;
    NoMailForm form;
    MailAccountSettings account;
    DocumentMailer mailer{state, prompter, account, program.path() + QLatin1Char('/'), form, client};
};

} // namespace vardolin::test
