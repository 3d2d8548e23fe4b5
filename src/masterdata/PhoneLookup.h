#pragma once

#include "platform/Network.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace vardolin {

struct CustomerCard;
class Prompter;

// Looking a phone number up in the public phone directory: the directory's
// result page for the number is fetched into memory and name, street, post
// code and town are picked out of its HTML. A person's page is tried first;
// when it gives no name, the company page for the number.

// The directory's pages for `number` below `baseAddress` (which ends with
// "/"); the number is percent-encoded.
QString personPageAddress(const QString& baseAddress, const QString& number);
QString companyPageAddress(const QString& baseAddress, const QString& number);

// What a result page gives, one value a line: the name, the street, the post
// code, then one town for each place the page lists (the found entry's
// first). Only what was found, in that order: each value is looked for only
// when the one before it was found. The page's bytes are read as UTF-8.
QStringList readPersonPage(const QByteArray& page);
QStringList readCompanyPage(const QByteArray& page);

// Every "</span>" removed, letter case ignored.
QString withoutSpanEnds(QString text);

using PageFetcher = std::function<HttpResult(const QString& address)>;

// The fetch the look-up makes: GET with short connect and total limits.
HttpResult fetchDirectoryPage(const QString& address);

struct PhoneLookupOutcome {
    QStringList lines;
    // What the user is told; nothing when the look-up ran (found or not).
    std::optional<QString> message;
};

// The message of a failed download, as the user is shown it.
inline const QString phoneLookupDownloadError = QStringLiteral("Error in HTML file download");

// The look-up's base address (`tlfopslag` under the outside addresses) as
// the settings file below `programFolder` holds it now: read at each look-up,
// so that a changed file counts without a restart.
QString phoneLookupAddress(const QString& programFolder);

// The look-up of `number`: the person page, then the company page when the
// first gave no name. An empty base address is not looked up at all.
PhoneLookupOutcome lookUpPhoneNumber(const QString& baseAddress, const QString& number,
                                     const PageFetcher& fetch = fetchDirectoryPage);

// "Brug": the card's hidden phone gets its number when it is empty; the
// order's customer number gets the card's phone; "Navn", "Adresse", "Post
// Nr." and "By" get lines 0 to 3 (a missing line empties its field).
void usePhoneLookup(const QStringList& lines, CustomerCard& card, QString& orderCustomerNumber);

// "Fundet Online": the found lines in a memo the user may edit, "Brug" and
// "Slet". It stays on top of other windows.
class PhoneLookupDialog final : public QDialog {
    Q_OBJECT
public:
    PhoneLookupDialog(Prompter& prompter, QString baseAddress, QString number, QWidget* parent = nullptr,
                      PageFetcher fetch = fetchDirectoryPage);

    // Empties the memo and looks the number up (what showing the dialog does).
    void lookUp();
    // The memo's lines.
    QStringList lines() const;

    QPlainTextEdit* memo() const { return memo_; }
    QPushButton* useButton() const { return use_; }
    QPushButton* clearButton() const { return clear_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Prompter& prompter_;
    QString baseAddress_;
    QString number_;
    PageFetcher fetch_;
    bool lookedUp_ = false;
    QPlainTextEdit* memo_;
    QPushButton* use_;
    QPushButton* clear_;
};

} // namespace vardolin
