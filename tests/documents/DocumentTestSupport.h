#pragma once

#include "documents/DocumentBinding.h"
#include "shell/Texts.h"
#include "support/MariaDb.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace vardolin::test {

inline QString sourceFolder()
{
    return sourceDir();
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
inline DataRow lineRow(const QString& type, const QString& antal, const QString& price, const QString& rt = QStringLiteral("0"),
                       const QString& norabat = QStringLiteral("0"), const QString& name = QStringLiteral("Vare"),
                       const QString& moms = QStringLiteral("25"))
{
    return DataRow{{QStringLiteral("varetype"), type}, {QStringLiteral("antal"), antal},
                   {QStringLiteral("price1"), price},  {QStringLiteral("rt"), rt},
                   {QStringLiteral("norabat"), norabat}, {QStringLiteral("vnavn"), name},
                   {QStringLiteral("vnr"), QStringLiteral("10-100")}, {QStringLiteral("moms"), moms}};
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

} // namespace vardolin::test
