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
// A character Windows-1252 cannot hold becomes its nearest letter ("ő" is
// "o", "ł" is "l", "ﬁ" is "fi") or, where there is none, '?'; *lossless tells
// whether any did.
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

// Files other programs read (the CSV exports) are Windows-1252 with CR LF
// whatever they hold: encodeWindows1252's nearest letters, never UTF-8.
QByteArray exportFileBytes(const QStringList& lines);
// One line of such a file, its CR LF after it, put at the end of `bytes`.
void appendExportLine(QByteArray& bytes, QStringView line);
// Part of a line of such a file, put at the end of `bytes`.
void appendExportText(QByteArray& bytes, QStringView text);

// The Danish text of a write that the disk had no room for.
QString diskFullText();
// The reason for a failed system call (errno), diskFullText where the disk
// was full.
QString systemErrorText(int error);

// A file written in two steps, so that several files (and the database
// flags that go with them) are handed over together or not at all. write()
// checks the count of every write: a short write (a full disk) fails it with
// diskFullText. Replace writes a temporary file beside `path`, which
// commit() renames over it; Append adds the bytes after what the file holds
// (making it when missing) and never rewrites those. Until commit() a
// cancel, or the destructor, takes everything back: the temporary file goes,
// an appended file is cut back to its old length.
class StagedFile {
public:
    enum class Mode { Replace, Append };

    StagedFile(const QString& path, Mode mode);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes all the bytes and makes sure they are on the disk; false with
    // errorText() when any did not get there (the file is then cancelled).
    bool write(const QByteArray& bytes);
    // Hands the file over; false with errorText() when it could not be.
    bool commit();
    void cancel();
    const QString& errorText() const { return errorText_; }
    const QString& path() const { return path_; }

private:
    bool fail(const QString& text);

    QString path_;
    QString temporary_;
    Mode mode_;
    int fd_ = -1;
    qint64 oldSize_ = 0;
    bool open_ = false;
    bool committed_ = false;
    QString errorText_;
};

// An export file in one go (exportFileBytes of the lines): replaced whole,
// or appended to. False with a Danish *errorText when it was not written;
// the file is then as it was.
bool writeExportLines(const QString& path, const QStringList& lines, QString* errorText = nullptr,
                      StagedFile::Mode mode = StagedFile::Mode::Replace);

} // namespace vardolin
