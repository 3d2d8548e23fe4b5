#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace vardolin::test {

// Pictures that are small files but claim or hold a large picture, and
// normal ones, made when a test runs.

// A real JPEG of a few hundred bytes whose frame header is changed to claim
// width × height; progressive ones keep the coefficients of the whole
// picture while they are decoded.
QByteArray jpegClaiming(int width, int height, bool progressive);
// A photo-like JPEG (a gradient with detail) of that size.
QByteArray cameraPhoto(int width, int height, bool progressive = false);
// A PNG of width × height (RGBA, all one colour): a few hundred kilobytes
// on disk, width × height × 4 bytes decoded. Made by /usr/bin/python3
// without holding the picture in memory.
bool writeLargePng(const QString& path, int width, int height, QString* errorText);

// Runs `work` and measures how far this process's peak resident memory rose
// above where it stood when `work` began (the kernel's peak is reset first).
// What `work` returns comes back in `report`.
struct MeasuredRun {
    bool measured = false; // the peak could be reset and read
    qint64 addedBytes = 0;
    QByteArray report;
};
MeasuredRun measurePeakMemory(const std::function<QByteArray()>& work);

inline constexpr qint64 megabyte = 1024 * 1024;

} // namespace vardolin::test
