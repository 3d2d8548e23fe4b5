#pragma once

#include <QByteArray>
#include <QString>

namespace vardolin::test {

// A file's bytes as they stand; a file that cannot be opened fails the test
// and reads as empty.
QByteArray readBytes(const QString& path);

// Writes `bytes` as the whole file, making its folder first where it is
// missing; a file that cannot be opened fails the test.
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace vardolin::test
