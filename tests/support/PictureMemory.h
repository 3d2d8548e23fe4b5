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

// Runs `work` in a copy of this process (fork) and measures how far the
// copy's peak resident memory rose above where it stood when `work` began.
// What `work` returns comes back in `report`. The copy ends without running
// destructors, so it leaves this process's connections and files alone.
struct MeasuredRun {
    bool finished = false; // the copy ran `work` to its end
    qint64 addedBytes = 0;
    QByteArray report;
};
MeasuredRun runMeasuringMemory(const std::function<QByteArray()>& work);

inline constexpr qint64 megabyte = 1024 * 1024;

} // namespace vardolin::test
