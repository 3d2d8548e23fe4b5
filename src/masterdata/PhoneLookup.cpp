/*
 * Looks up a phone number in an online directory and fills a customer card from the result.
 * lookUpPhoneNumber fetches the person page through an injectable fetcher and reads it by line and
 * column position. When that gives no name, it falls back to the company page. PhoneLookupDialog
 * runs the lookup once, on its first show, and puts the found lines in an editable memo. The
 * caller reads that memo with lines() and passes it to usePhoneLookup after "Brug".
 */
#include "masterdata/PhoneLookup.h"

#include "masterdata/CustomerCard.h"
#include "shell/LocalSettings.h"
#include "shell/Prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString dialogCaption = QStringLiteral("Fundet Online");
constexpr int valueLength = 200;

// The page as lines, split at line breaks.
class PageLines {
public:
    // Trailing carriage returns are dropped, so pages with CRLF line ends match the same markers
    // as pages with LF only.
    explicit PageLines(const QByteArray& page)
    {
        lines_ = QString::fromUtf8(page).split(QLatin1Char('\n'));
        for (QString& line : lines_) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
    }
    // A line beyond the end counts as empty.
    QString at(qsizetype index) const { return index >= 0 && index < lines_.size() ? lines_[index] : QString(); }
    qsizetype size() const { return lines_.size(); }
    // The first line from `from` on that holds `text`; -1 when none does.
    qsizetype find(qsizetype from, const QString& text) const
    {
        // A negative start is treated as 0. The search includes the start line itself, so the next
        // marker may sit on the same line as the previous one.
        for (qsizetype i = std::max<qsizetype>(from, 0); i < lines_.size(); ++i) {
            if (lines_[i].contains(text))
                return i;
        }
        return -1;
    }

private:
    QStringList lines_;
};

// The line's text from 0-based position `column` on, at most 200 characters.
QString fromColumn(const QString& line, qsizetype column)
{
    // A column past the end of the line yields an empty string rather than an error.
    return line.mid(column, valueLength);
}

// The line's text just after `searchText`.
QString afterText(const QString& line, const QString& searchText)
{
    // Callers pass only lines known to contain searchText. Otherwise indexOf's -1 would shift the
    // start position.
    return fromColumn(line, line.indexOf(searchText) + searchText.size());
}

} // namespace

QString personPageAddress(const QString& baseAddress, const QString& number)
{
    return baseAddress + QStringLiteral("person/resultat/") + percentEncoded(number);
}

QString companyPageAddress(const QString& baseAddress, const QString& number)
{
    return baseAddress + percentEncoded(number) + QStringLiteral("/s%C3%B8g.cs");
}

QString withoutSpanEnds(QString text)
{
    return text.remove(QStringLiteral("</span>"), Qt::CaseInsensitive);
}

QStringList readPersonPage(const QByteArray& page)
{
    static const QString nameText = QStringLiteral("<h2 class=\"hit-name\">");
    static const QString streetText = QStringLiteral("<span class=\"hit-street-address\">");
    static const QString postCodeText = QStringLiteral("<span class=\"hit-postal-code\">");
    static const QString sectionBreak = QStringLiteral("<span class=\"adr-section-break\">,</span></span>");
    static const QString townText = QStringLiteral("<span class=\"hit-address-locality\">");

    const PageLines lines(page);
    QStringList found;
    const qsizetype nameLine = lines.find(0, nameText);
    if (nameLine < 0)
        return found;
    // The name is not on the heading's line but three lines below it, cut from the column where
    // the heading starts. This relies on the page's indentation.
    const qsizetype nameColumn = lines.at(nameLine).indexOf(nameText);
    found << withoutSpanEnds(fromColumn(lines.at(nameLine + 3), nameColumn));

    const qsizetype streetLine = lines.find(nameLine, streetText);
    if (streetLine < 0)
        return found;
    const qsizetype streetColumn = lines.at(streetLine).indexOf(streetText);
    // The street, too, is taken from the next line, starting at the marker's column.
    found << withoutSpanEnds(fromColumn(lines.at(streetLine + 1), streetColumn));

    const qsizetype postCodeLine = lines.find(streetLine, postCodeText);
    if (postCodeLine < 0)
        return found;
    // The post code sits on the marker's own line. The trailing comma separator span is removed
    // before the remaining span ends.
    found << withoutSpanEnds(afterText(lines.at(postCodeLine), postCodeText).remove(sectionBreak, Qt::CaseInsensitive));

    // Every line from the post code on that holds the town marker adds a town. A page listing
    // three places therefore gives three towns after the post code.
    for (qsizetype i = postCodeLine; i < lines.size(); ++i) {
        if (lines.at(i).contains(townText))
            found << withoutSpanEnds(afterText(lines.at(i), townText));
    }
    return found;
}

QStringList readCompanyPage(const QByteArray& page)
{
    static const QString nameText = QStringLiteral("<img class=\"hit-logotype\" alt=\"");
    static const QString streetText = QStringLiteral("<span class=\"street-address\">");
    static const QString postCodeText = QStringLiteral("<span class=\"postal-code\">");
    static const QString townText = QStringLiteral("<span class=\"locality\">");

    const PageLines lines(page);
    QStringList found;
    const qsizetype nameLine = lines.find(0, nameText);
    if (nameLine < 0)
        return found;
    QString name = afterText(lines.at(nameLine), nameText);
    // The name is the logo's alt attribute, so it ends at the next double quote. Without a quote,
    // the full 200-character slice is kept.
    const qsizetype quote = name.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        name.truncate(quote);
    found << withoutSpanEnds(name);

    const qsizetype streetLine = lines.find(nameLine, streetText);
    if (streetLine < 0)
        return found;
    found << withoutSpanEnds(afterText(lines.at(streetLine), streetText));

    const qsizetype postCodeLine = lines.find(streetLine, postCodeText);
    if (postCodeLine < 0)
        return found;
    found << withoutSpanEnds(afterText(lines.at(postCodeLine), postCodeText));

    for (qsizetype i = postCodeLine; i < lines.size(); ++i) {
        if (lines.at(i).contains(townText))
            found << withoutSpanEnds(afterText(lines.at(i), townText));
    }
    return found;
}

HttpResult fetchDirectoryPage(const QString& address)
{
    // A directory's result page is well below this.
    HttpLimits limits;
    // A response is cut off at 4 MiB, so an oversized page cannot fill memory.
    limits.maxBytes = 4 * 1024 * 1024;
    return httpGet(address, NetworkTimeouts{3000, 10000}, limits);
}

QString phoneLookupAddress(const QString& programFolder)
{
    return loadLocalSettings(settingsFilePath(programFolder)).addresses.phoneLookup;
}

PhoneLookupOutcome lookUpPhoneNumber(const QString& baseAddress, const QString& number, const PageFetcher& fetch)
{
    PhoneLookupOutcome outcome;
    QString base = baseAddress.trimmed();
    if (base.isEmpty()) {
        outcome.message = QStringLiteral("Der er ikke sat en adresse op til telefonopslag "
                                         "(\"tlfopslag\" i afsnittet ADRESSER i data/setings.ini).");
        return outcome;
    }
    // A trailing slash is added when missing, so "dir" and "dir/" both lead to the same page
    // addresses.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString trimmed = number.trimmed();
    // The fixed download message comes first. Any error text from the fetch follows after a blank
    // line.
    const auto failed = [&](const HttpResult& result) {
        outcome.message = result.errorText.isEmpty() ? phoneLookupDownloadError
                                                     : phoneLookupDownloadError + QStringLiteral("\n\n")
                                                           + result.errorText;
    };

    const HttpResult person = fetch(personPageAddress(base, trimmed));
    if (!person.ok) {
        failed(person);
        return outcome;
    }
    outcome.lines = readPersonPage(person.body);
    // The person page counts only when its first line, the name, is non-empty. Otherwise the
    // company page's lines replace it, even if the company page finds nothing.
    if (!outcome.lines.isEmpty() && !outcome.lines.front().isEmpty())
        return outcome;

    const HttpResult company = fetch(companyPageAddress(base, trimmed));
    if (!company.ok) {
        failed(company);
        return outcome;
    }
    outcome.lines = readCompanyPage(company.body);
    return outcome;
}

void usePhoneLookup(const QStringList& lines, CustomerCard& card, QString& orderCustomerNumber)
{
    // The phone is filled before it is copied, so the order's customer number gets card.number
    // when the card had no phone.
    if (card.phone.trimmed().isEmpty())
        card.phone = card.number;
    orderCustomerNumber = card.phone;
    const auto line = [&lines](int index) { return index < lines.size() ? lines[index] : QString(); };
    card.name = line(0);
    card.address = withoutSpanEnds(line(1));
    card.postCode = withoutSpanEnds(line(2));
    card.town = withoutSpanEnds(line(3));
}

PhoneLookupDialog::PhoneLookupDialog(Prompter& prompter, QString baseAddress, QString number, QWidget* parent,
                                     PageFetcher fetch)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , prompter_(prompter)
    , baseAddress_(std::move(baseAddress))
    , number_(std::move(number))
    , fetch_(std::move(fetch))
{
    setWindowTitle(dialogCaption);
    setObjectName(QStringLiteral("PhoneLookupDialog"));
    memo_ = new QPlainTextEdit(this);
    memo_->setAccessibleName(QStringLiteral("Fundet"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    use_ = new QPushButton(QStringLiteral("Brug"), this);
    clear_ = new QPushButton(QStringLiteral("Slet"), this);
    // Neither button becomes the default button on focus, so Enter does not press either one by
    // accident.
    use_->setAutoDefault(false);
    clear_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(use_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addLayout(buttons);
    resize(380, 220);

    connect(use_, &QPushButton::clicked, this, &QDialog::accept);
    // "Slet" empties the memo before rejecting, so lines() afterwards returns an empty list.
    connect(clear_, &QPushButton::clicked, this, [this] {
        memo_->clear();
        reject();
    });
}

QStringList PhoneLookupDialog::lines() const
{
    const QString text = memo_->toPlainText();
    // An empty memo gives no lines rather than one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void PhoneLookupDialog::lookUp()
{
    memo_->clear();
    // The wait cursor covers the blocking fetch and is restored before any message box, so the
    // message is not shown with a busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PhoneLookupOutcome outcome = lookUpPhoneNumber(baseAddress_, number_, fetch_);
    QApplication::restoreOverrideCursor();
    memo_->setPlainText(outcome.lines.join(QLatin1Char('\n')));
    if (outcome.message)
        prompter_.information(dialogCaption, *outcome.message);
}

void PhoneLookupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag limits the lookup to the first show. The zero-delay timer runs it from the event
    // loop after showing finishes, so the dialog appears before the fetch blocks.
    if (!lookedUp_) {
        lookedUp_ = true;
        QTimer::singleShot(0, this, [this] { lookUp(); });
    }
}

} // namespace vardolin
