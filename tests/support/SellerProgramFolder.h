#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

namespace vardolin::test {

// Makes `folder` the program folder of the print actions as a business has
// it: the shipped data folder `shippedData` copied into its "data", the
// layouts' seller block filled in with the business's own name and
// address. False when a file could not be copied.
inline bool makeSellerProgramFolder(const QString& shippedData, const QString& folder)
{
    QDirIterator files(shippedData, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = QDir(folder).filePath(QStringLiteral("data") + source.mid(shippedData.size()));
        QDir().mkpath(QFileInfo(target).path());
        QFile in(source);
        QFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        QByteArray bytes = in.readAll();
        if (source.endsWith(QStringLiteral(".rtm")))
            bytes = QString::fromUtf8(bytes)
                        .replace(QRegularExpression(QStringLiteral("(<memo name=\"SellerBlock\"[^>]*>)[^<]*")),
                                 QStringLiteral("\\1Åens Udlejning ApS · Havnegade 1 · 8000 Aarhus C\n"
                                                "CVR-nr. 12 34 56 78 · Telefon 86 12 34 56"))
                        .toUtf8();
        if (out.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace vardolin::test
