#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

// A Windows INI file: "[section]" lines, then "key=value" lines. Section and
// key names compare without regard to letter case, as Windows does; blanks
// around names and values are not part of them. Everything the program does
// not change - other sections and keys, comments, blank lines, the order of
// lines, and values holding "=", ";" or "," - is kept as it stands.
class IniFile {
public:
    IniFile() = default;
    static IniFile fromLines(QStringList lines);

    // The file at `path`. A missing file gives an empty one; a file that
    // exists but cannot be read gives nothing, so that nobody overwrites it.
    static std::optional<IniFile> load(const QString& path, QString* errorText = nullptr);
    // Writes the whole file (Windows-1252, CR LF), replacing it only when complete.
    bool save(const QString& path, QString* errorText = nullptr) const;

    const QStringList& lines() const { return lines_; }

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
    // become blanks.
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
};

} // namespace vardolin
