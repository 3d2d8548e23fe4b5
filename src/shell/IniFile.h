#pragma once

#include "shell/TextFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

// A Windows INI file: "[section]" lines, then "key=value" lines. Section and
// key names compare without regard to letter case, as Windows does; blanks
// around names and values are not part of them, and neither is a pair of
// double or single quotes around a whole value (fil="Dansk.lng" reads as
// Dansk.lng), as Windows reads them. Everything the program does not change -
// other sections and keys, comments, blank lines, the order of lines, quotes,
// and values holding "=", ";" or "," - is kept as it stands.
class IniFile {
public:
    IniFile() = default;
    static IniFile fromLines(QStringList lines);

    // The file at `path`. A missing file gives an empty one; a file that
    // exists but cannot be read gives nothing, so that nobody overwrites it.
    static std::optional<IniFile> load(const QString& path, QString* errorText = nullptr);
    // Writes the whole file with CR LF line ends, replacing it only when
    // complete, in the encoding it was read in: a UTF-8 file stays UTF-8 (with
    // its byte-order mark if it had one), any other file is Windows-1252 - or,
    // when it holds a character Windows-1252 has no byte for, UTF-8 with a
    // byte-order mark, so that no text is ever lost to a '?'.
    bool save(const QString& path, QString* errorText = nullptr) const;

    const QStringList& lines() const { return lines_; }
    // What the file was read in; Windows-1252 for a new file.
    TextEncoding encoding() const { return encoding_; }

    // The value of the first `key` of the first `section` of that name.
    std::optional<QString> find(const QString& section, const QString& key) const;
    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    // A decimal integer; a missing key, an empty value or one that is not a
    // whole number gives the default.
    int intValue(const QString& section, const QString& key, int defaultValue) const;

    // Replaces the key's value, or adds the key at the end of its section,
    // or adds the section at the end of the file. Line breaks in the value
    // become blanks. A value that would not read back as it is (blanks at
    // either end, or quotes around it) is written in double quotes.
    void setValue(const QString& section, const QString& key, const QString& value);
    void setInt(const QString& section, const QString& key, int value);

private:
    struct Section {
        qsizetype header = -1; // line of "[name]"
        qsizetype end = 0;     // one past its last line
    };
    std::optional<Section> findSection(const QString& section) const;
    qsizetype findKeyLine(const Section& section, const QString& key) const;

    QStringList lines_;
    TextEncoding encoding_ = TextEncoding::Windows1252;
};

} // namespace vardolin
