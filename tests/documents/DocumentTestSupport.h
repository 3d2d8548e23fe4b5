#pragma once

#include "documents/DocumentBinding.h"
#include "shell/Texts.h"
#include "support/MariaDb.h"
#include "support/SellerProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace vardolin::test {

inline QString sourceFolder()
{
    return sourceDir();
}

// The program folder of the print actions as a business has it: the shipped
// data folder, its layouts' seller block filled in with the business's own
// name and address. Made once per test process; ends in "/".
inline QString sellerProgramFolder()
{
    static QTemporaryDir folder;
    static const bool made =
        makeSellerProgramFolder(sourceFolder() + QStringLiteral("/data"), folder.path());
    EXPECT_TRUE(made && folder.isValid()) << "the program folder could not be made in " << folder.path().toStdString();
    return folder.path() + QLatin1Char('/');
}

// The shipped Danish texts, read once.
inline const LanguageTexts& danishTexts()
{
    static const LanguageTexts texts = [] {
        LanguageTexts loaded;
        loaded.load(sourceFolder() + QStringLiteral("/data/Dansk.lng"));
        return loaded;
    }();
    return texts;
}

// A line as the ordre table keeps it.
inline SavedOrderLine lineRow(const QString& type, const QString& antal, const QString& price,
                              const QString& rt = QStringLiteral("0"), const QString& norabat = QStringLiteral("0"),
                              const QString& name = QStringLiteral("Vare"), const QString& moms = QStringLiteral("25"))
{
    return SavedOrderLine{.type = type, .itemNumber = QStringLiteral("10-100"), .name = name, .quantity = antal,
                          .price = price, .discount = rt, .noDiscount = norabat, .vatRate = moms};
}

// The text pdftotext reads from the file (layout kept), or empty when it fails.
inline QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One word of a PDF page as pdftotext places it (points, from the page's top left).
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

// Every word of the file with its box (pdftotext -bbox); empty when it fails.
inline QList<PdfWord> pdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression element(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const double left = match.captured(1).toDouble(), top = match.captured(2).toDouble();
        words.append({page, QRectF(QPointF(left, top), QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())),
                      QTextDocumentFragment::fromHtml(match.captured(5)).toPlainText()});
    }
    return words;
}

// The words of the file that overprint one another, as "page n: «a» over «b»":
// boxes that share more than a sliver across and a third of their height.
inline QStringList overprintedWords(const QString& path)
{
    const QList<PdfWord> words = pdfWords(path);
    QStringList found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            if (a.page != b.page)
                continue;
            const QRectF common = a.box.intersected(b.box);
            if (common.width() > 0.5 && common.height() > std::min(a.box.height(), b.box.height()) / 3)
                found.append(QStringLiteral("side %1: «%2» over «%3»").arg(a.page).arg(a.text, b.text));
        }
    }
    return found;
}

// What a reviewer looks for on a rendered page: words in the file, Danish
// letters among them, and no word overprinting another.
inline void expectReadablePages(const QString& path)
{
    const QList<PdfWord> words = pdfWords(path);
    ASSERT_FALSE(words.isEmpty()) << path.toStdString();
    QString all;
    for (const PdfWord& word : words)
        all += word.text;
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("[æøåÆØÅ]")))) << path.toStdString();
    const QStringList overprinted = overprintedWords(path);
    EXPECT_TRUE(overprinted.isEmpty()) << path.toStdString() << "\n"
                                       << overprinted.mid(0, 20).join(QLatin1Char('\n')).toStdString();
}

// The file's text in the order it was drawn, without any white space: what
// was typed reads on as typed however its lines were broken.
inline QString pdfTextWithoutSpaces(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace vardolin::test
