#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

// Settings, language and export files are Windows-1252 with CR LF line ends
// when written; reading also takes UTF-8, with or without a byte-order mark,
// and LF or CR line ends.

QString decodeWindows1252(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become '?'; *lossless tells whether any did.
QByteArray encodeWindows1252(const QString& text, bool* lossless = nullptr);

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped), else Windows-1252.
QString decodeText(const QByteArray& bytes);

// The file's text, decoded as above; nothing when it cannot be read.
std::optional<QString> readTextFile(const QString& path, QString* errorText = nullptr);
// The file's lines, without line ends.
std::optional<QStringList> readTextLines(const QString& path, QString* errorText = nullptr);
QStringList splitLines(const QString& text);

// Writes the lines in Windows-1252, each ended by CR LF, to a temporary file
// that replaces `path` only when complete.
bool writeTextLines(const QString& path, const QStringList& lines, QString* errorText = nullptr);

} // namespace vardolin
