/*
 * Keeps an INI file as its list of raw lines and answers every read or write by scanning those
 * lines anew, so any line it does not change keeps its text and place. load takes the lines and
 * the encoding readTextLines reports, and save writes them back in that encoding. A read goes
 * findSection, then findKeyLine, then readValue; setValue goes through the same lookups and then
 * edits one line or inserts lines. Nothing is indexed, so a repeated section or key resolves to
 * its first occurrence.
 */
#include "shell/IniFile.h"

#include "shell/TextFile.h"

#include <QFileInfo>

namespace vardolin {

namespace {

// The name of a "[name]" line.
std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // A header without "]" takes the rest of the line as its name: "[Main" gives "Main".
    qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = trimmed.size();
    return trimmed.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line; comments (";") and lines without "=" have none.
std::optional<QString> keyName(const QString& line)
{
    const QString trimmed = line.trimmed();
    // A line starting with "[" is a header even when it holds "=", so it never counts as a key.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))
        || trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isQuoted(const QString& value)
{
    // Both ends must be the same quote sign: "'x\"" is not quoted, and a lone quote sign (size 1)
    // is not either.
    return value.size() >= 2 && value.front() == value.back()
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''));
}

// The value as it is read: without blanks around it, nor the quotes around
// the whole of it.
QString readValue(const QString& text)
{
    QString value = text.trimmed();
    if (isQuoted(value))
        value = value.mid(1, value.size() - 2);
    return value;
}

// The value as it is written: on one line, and in double quotes when it would
// not read back as it is without them.
QString writtenValue(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Quotes only when reading would change the text: " a" reads as "a", so it is written "\"
    // a\"", which reads back as " a"; "'x'" is written "\"'x'\"", which reads back as 'x'.
    if (readValue(value) != value)
        value = QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

} // namespace

IniFile IniFile::fromLines(QStringList lines)
{
    IniFile file;
    file.lines_ = std::move(lines);
    return file;
}

std::optional<IniFile> IniFile::load(const QString& path, QString* errorText)
{
    const QFileInfo info(path);
    // Only a path with no file and no link gives an empty file; a broken link goes on to the read,
    // whose failure gives nothing.
    if (!info.exists() && !info.isSymLink())
        return IniFile();
    if (info.isDir()) {
        if (errorText)
            *errorText = QStringLiteral("%1 er en mappe").arg(path);
        return std::nullopt;
    }
    // Kept when the read does not set it, and then stored with the lines so that save writes the
    // same encoding.
    TextEncoding encoding = TextEncoding::Windows1252;
    auto lines = readTextLines(path, errorText, &encoding);
    if (!lines)
        return std::nullopt;
    IniFile file = fromLines(std::move(*lines));
    file.encoding_ = encoding;
    return file;
}

bool IniFile::save(const QString& path, QString* errorText) const
{
    return writeTextLines(path, lines_, errorText, encoding_);
}

std::optional<IniFile::Section> IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !sameName(*name, section))
            continue;
        Section found;
        found.header = i;
        found.end = i + 1;
        // A section runs to the next header or to the file's end; lines above the first header
        // belong to no section.
        while (found.end < lines_.size() && !sectionName(lines_[found.end]))
            ++found.end;
        return found;
    }
    return std::nullopt;
}

qsizetype IniFile::findKeyLine(const Section& section, const QString& key) const
{
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const auto name = keyName(lines_[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::find(const QString& section, const QString& key) const
{
    const auto found = findSection(section);
    if (!found)
        return std::nullopt;
    const qsizetype line = findKeyLine(*found, key);
    if (line < 0)
        return std::nullopt;
    const QString& text = lines_[line];
    // Everything after the first "=" is the value, so "a=b=c" gives "b=c".
    return readValue(text.mid(text.indexOf(QLatin1Char('=')) + 1));
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return find(section, key).has_value();
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    const auto text = find(section, key);
    if (!text)
        return defaultValue;
    // Decimal digits with an optional sign, nothing else.
    QString digits = *text;
    // find has already trimmed blanks, so " 12 " arrives as "12"; only the sign is stripped here,
    // for the digit check.
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return defaultValue;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return defaultValue;
    }
    // The digit check passes "99999999999", but toInt fails on its overflow, so it gives the
    // default too.
    bool ok = false;
    const int number = text->toInt(&ok, 10);
    return ok ? number : defaultValue;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString clean = writtenValue(value);
    const auto found = findSection(section);
    if (!found) {
        // A blank line separates the new section, unless the file is empty or already ends with a
        // blank line.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(key + QLatin1Char('=') + clean);
        return;
    }
    const qsizetype line = findKeyLine(*found, key);
    if (line >= 0) {
        QString& text = lines_[line];
        // Everything up to and including "=" stays, so the key keeps its spelling and case: "Fil =
        // x" becomes "Fil =" plus the new value.
        text = text.left(text.indexOf(QLatin1Char('=')) + 1) + clean;
        return;
    }
    // After the section's last line that is not blank, so that blank lines
    // before the next section stay where they are.
    qsizetype at = found->end;
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, end is 3 and the
    // key goes in at 2.
    while (at > found->header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, key + QLatin1Char('=') + clean);
}

void IniFile::setInt(const QString& section, const QString& key, int value)
{
    setValue(section, key, QString::number(value));
}

} // namespace vardolin
