/*
 * Turns mail passwords into their stored hex form and back, character by character against a
 * repeating fixed key. Scrambling checks each character for a Windows-1252 byte; unscrambling
 * decodes the recovered bytes from Windows-1252.
 */
#include "shell/MailPassword.h"

#include "shell/TextFile.h"

namespace vardolin {

namespace {

const QString& scrambleKey()
{
    static const QString key = QStringLiteral("Marl-Vindeborg");
    return key;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

std::optional<QString> scrambleMailPassword(const QString& password, QChar* badCharacter)
{
    const QString& key = scrambleKey();
    QString stored;
    stored.reserve(password.size() * 2);
    for (qsizetype i = 0; i < password.size(); ++i) {
        // The character's Windows-1252 byte, as the stored values have always held.
        bool lossless = true;
        const QByteArray byte = encodeWindows1252(QString(password[i]), &lossless);
        // A NUL or a character with no Windows-1252 byte gives code 0 or a lossy flag and is
        // refused.
        const int code = byte.size() == 1 ? quint8(byte[0]) : 0;
        if (!lossless || code < 1) {
            if (badCharacter)
                *badCharacter = password[i];
            return std::nullopt;
        }
        // The key repeats over the password. With a key code of 100, "A" (65) stores 165 as "A5",
        // and code 200 gives 300 − 255 = 45, stored as "2D".
        int sum = code + key[i % key.size()].unicode();
        if (sum >= 256)
            sum -= 255;
        stored += QStringLiteral("%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper();
    }
    return stored;
}

QString unscrambleMailPassword(const QString& stored, bool* valid)
{
    const QString& key = scrambleKey();
    QByteArray bytes;
    bytes.reserve(stored.size() / 2);
    // The loop stops before a last unpaired character, so an odd trailing digit is skipped.
    for (qsizetype pos = 0; pos + 1 < stored.size(); pos += 2) {
        const int high = hexValue(stored[pos]);
        const int low = hexValue(stored[pos + 1]);
        if (high < 0 || low < 0) {
            if (valid)
                *valid = false;
            return {};
        }
        const int c = high * 16 + low;
        const int k = key[(pos / 2) % key.size()].unicode();
        // Undoes the wrap: 45 is not above 100, so 45 − 100 + 255 = 200; 165 is above, so 165 −
        // 100 = 65.
        bytes += char(k < c ? c - k : c - k + 255);
    }
    if (valid)
        *valid = true;
    return decodeWindows1252(bytes);
}

} // namespace vardolin
