/*
 * Reads the numbered texts of the language file into a hash and turns caption references into
 * those texts. load checks the path and reads it through readTextFile, and loadText keeps the
 * first "name=text" entry for each name. translateCaption parses a "%number" reference, looks the
 * number up through textById and, when asked, pads the text with a dot leader; translateStrings
 * and translateList run it over several captions.
 */
#include "shell/Texts.h"

#include "shell/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace vardolin {

namespace {

// The minimum length a dot-leader text is padded to.
constexpr int kLeaderWidth = 80;

// The number part of a caption reference: decimal digits with an optional
// sign, nothing else.
bool parseDecimal(QStringView text, int* number)
{
    if (text.isEmpty())
        return false;
    // The sign is optional, but a "+" or "-" with no digits is rejected.
    qsizetype i = (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    if (i == text.size())
        return false;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return false;
    }
    // toInt rejects a number too big for int, so "%99999999999" stays unchanged.
    bool ok = false;
    *number = text.toInt(&ok, 10);
    return ok;
}

} // namespace

bool LanguageTexts::load(const QString& path, QString* errorText)
{
    entries_.clear();
    fileName_ = path;

    const QFileInfo info(path);
    QString reason;
    std::optional<QString> text;
    // The reasons are tried in order; readTextFile's own error is folded into the last one.
    if (!info.exists())
        reason = QStringLiteral("filen findes ikke");
    else if (info.isDir())
        reason = QStringLiteral("det er en mappe");
    else if (!(text = readTextFile(path, &reason)))
        reason = QStringLiteral("filen kan ikke læses (%1)").arg(reason);

    if (!text) {
        if (errorText)
            *errorText = QStringLiteral("Sprogfilen \"%1\" kan ikke åbnes: %2.").arg(path, reason);
        return false;
    }
    loadText(*text);
    return true;
}

void LanguageTexts::loadText(const QString& text)
{
    entries_.clear();
    const QStringList lines = splitLines(text);
    entries_.reserve(lines.size());
    for (const QString& line : lines) {
        // Splits at the first "=", so the text may hold "=" itself.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue; // a line without "=" has no number
        // The name stays a string: "07=x" is never found, because lookups use QString::number,
        // which gives "7".
        const QString name = line.left(eq);
        // The first entry of a number counts.
        if (!entries_.contains(name))
            entries_.insert(name, line.mid(eq + 1));
    }
}

bool LanguageTexts::lookupText(int number, QString* text) const
{
    // A missing entry gives an empty value, which is reported as not found.
    QString value = entries_.value(QString::number(number));
    value.replace(u'|', u'\n');
    if (text)
        *text = value;
    return !value.isEmpty();
}

QString LanguageTexts::textById(int number) const
{
    QString text;
    if (!lookupText(number, &text))
        return missingText(number);
    return text;
}

QString LanguageTexts::missingText(int number)
{
    return QStringLiteral("** Missing text ** - ") + QString::number(number);
}

QString LanguageTexts::translateCaption(const QString& caption) const
{
    if (caption.isEmpty() || !caption.startsWith(u'%'))
        return caption;

    QStringView reference(caption);
    // Whatever follows "|" is the designer's default text and is dropped.
    const qsizetype bar = reference.indexOf(u'|');
    if (bar >= 0)
        reference = reference.left(bar);
    bool leader = false;
    if (reference.endsWith(u'.')) {
        reference.chop(1);
        leader = true;
    }

    int number = 0;
    if (!parseDecimal(reference.mid(1), &number))
        return caption; // "%" alone, "%abc", "%3.2f": not a reference

    QString result = textById(number);
    if (leader) {
        // Adds three characters at a time until the text is at least 80 long: a text of 75 gets
        // two pieces and ends at 81.
        while (result.size() < kLeaderWidth)
            result += QStringLiteral("  .");
    }
    return result;
}

void LanguageTexts::translateStrings(QStringList& items) const
{
    for (QString& item : items)
        item = translateCaption(item);
}

QString LanguageTexts::translateList(const QString& text) const
{
    if (text.isEmpty())
        return text;
    QStringList pieces = text.split(u';');
    translateStrings(pieces);
    return pieces.join(u';');
}

bool installToolkitTranslation(QCoreApplication* app)
{
    if (!app)
        return false;
    // Parented to the application, and deleted here when it cannot be loaded or installed.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_da"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

QStringList paymentTermTexts(const LanguageTexts& texts)
{
    QStringList terms;
    // Sixteen numbers, in order, so a term's index is its number minus 1331.
    for (int number = 1331; number <= 1346; ++number)
        terms.append(texts.textById(number));
    return terms;
}

} // namespace vardolin
