#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace vardolin {

struct SavedOrder;

// The pieces the accounting's CSV files are made of.

// `part` put at the end of an export file's bytes, `part` lying elsewhere:
// QByteArray's own append goes the general way of an insert.
inline void appendBytes(QByteArray& bytes, QByteArrayView part)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + part.size());
    std::copy(part.data(), part.data() + part.size(), bytes.data() + at);
}

// A line of the invoice export's files: every value in double quotes and
// followed by a comma, a quote inside a value doubled, a line break inside a
// value kept as CR LF.
QString quotedCsvLine(const QStringList& values);
// One value of such a line, put at the end of `line`.
void appendQuotedCsvField(QString& line, QStringView value);
// A whole number as such a value, written as QString::number writes it.
void appendQuotedCsvField(QString& line, qint64 number);
// Both as the file's bytes (Windows-1252), put at the end of `bytes`.
void appendQuotedCsvField(QByteArray& bytes, QStringView value);
void appendQuotedCsvField(QByteArray& bytes, qint64 number);

// A field of the bookkeeping files, whose lines a bookkeeping program reads
// one line one record: a line break in it (CR LF, CR or LF) becomes a blank;
// a field holding the separator or a double quote goes in double quotes with
// its quotes doubled.
QString plainCsvField(const QString& value, QChar separator = QLatin1Char(','));
QString plainCsvLine(const QStringList& values, QChar separator = QLatin1Char(','));
// plainCsvField of the value, as the file's bytes (Windows-1252) put at the
// end of `bytes`.
void appendPlainCsvField(QByteArray& bytes, QStringView value, QChar separator = QLatin1Char(','));

// A whole number kept as text, as a number column writes it ("0042" -> "42");
// empty when the text is no whole number.
QString integerText(const QString& text);

// "%3.2f" with "." as the decimal point: "1234.50", "-0.75".
QString pointDecimals(double value);

// A number field of the invoice export (the VAT): rounded to øre, with a
// decimal comma and without the decimals it does not need ("74,3", "40").
QString floatFieldText(double value);

// An invoice or credit note as a message names it: "faktura 17 (ordre
// 1002)", "kreditnota 5 (ordre 1003)".
QString invoiceName(const QString& status, const QString& faknr, const QString& kreditnr, const QString& ordrenr);
QString invoiceName(const SavedOrder& document);
// The message of an export that found amounts it could not read.
QString unreadableInvoicesText(const QStringList& invoices);

// The folder an export writes to, checked: nothing when it is there, else
// the Danish reason.
std::optional<QString> exportFolderProblem(const QString& folder);
// `name` in the folder.
QString fileInFolder(const QString& folder, const QString& name);

} // namespace vardolin
