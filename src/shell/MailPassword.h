#pragma once

#include <QString>

#include <optional>

namespace vardolin {

// The mail passwords in the settings file are stored scrambled with the fixed
// key "Marl-Vindeborg": each character's Windows-1252 code plus the key character's code
// (less 255 when the sum reaches 256), written as two upper-case hexadecimal
// digits. This keeps a password from being read at a glance; it is no
// protection against anyone who has the file.

// The stored form of `password`; an empty password gives an empty text.
// Each character counts by its Windows-1252 byte ("€" is 128): a password
// holding a character Windows-1252 has no byte for, or NUL, gives nothing (the
// caller tells the user and stores nothing). *badCharacter, when given,
// receives the first such character.
std::optional<QString> scrambleMailPassword(const QString& password,
                                            QChar* badCharacter = nullptr);

// The password of a stored value. Pairs of hexadecimal digits are read from
// the start; a trailing odd character is ignored. A value that is not such
// pairs gives the empty text (*valid, when given, tells which it was).
QString unscrambleMailPassword(const QString& stored, bool* valid = nullptr);

} // namespace vardolin
