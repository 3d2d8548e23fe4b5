#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

// Settings, language and export files are Windows-1252 with CR LF line ends
// when written; reading also takes UTF-8, with or without a byte-order mark,
// and LF or CR line ends.

enum class TextEncoding { Windows1252, Utf8, Utf8WithBom };

QString decodeWindows1252(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become '?'; *lossless tells whether any did.
QByteArray encodeWindows1252(const QString& text, bool* lossless = nullptr);

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped), else Windows-1252.
QString decodeText(const QByteArray& bytes);
// The encoding decodeText reads the bytes in. Text of plain ASCII counts as
// Windows-1252, the encoding the program writes; so does no text at all.
TextEncoding detectEncoding(const QByteArray& bytes);

// The file's text, decoded as above; nothing when it cannot be read.
// *encoding tells what the file was written in.
std::optional<QString> readTextFile(const QString& path, QString* errorText = nullptr,
                                    TextEncoding* encoding = nullptr);
// The file's lines, without line ends.
std::optional<QStringList> readTextLines(const QString& path, QString* errorText = nullptr,
                                         TextEncoding* encoding = nullptr);
QStringList splitLines(const QString& text);

// Writes the lines in `encoding`, each ended by CR LF, to a temporary file
// that replaces `path` only when complete. Lines holding a character that
// Windows-1252 has no byte for make the whole file UTF-8 with a byte-order
// mark instead, which the readers above take: nothing is ever written as '?'.
// *written tells the encoding used.
bool writeTextLines(const QString& path, const QStringList& lines, QString* errorText = nullptr,
                    TextEncoding encoding = TextEncoding::Windows1252,
                    TextEncoding* written = nullptr);

} // namespace vardolin
