#pragma once

// A stand-in for a program the code finds on PATH (xdg-email): a shell
// script of that name in a folder of its own, which goes first on PATH for
// as long as the stand-in lives.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace vardolin::test {

class StandInProgram {
public:
    StandInProgram() = default;
    ~StandInProgram()
    {
        if (!oldPath_.isNull())
            qputenv("PATH", oldPath_);
    }
    StandInProgram(const StandInProgram&) = delete;
    StandInProgram& operator=(const StandInProgram&) = delete;

    // Writes (or writes again) the script `name` with `body` after its
    // "#!/bin/sh" line; false when it cannot.
    bool install(const QString& name, const QByteArray& body)
    {
        if (!bin_.isValid())
            return false;
        QFile file(QDir(bin_.path()).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
            return false;
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (oldPath_.isNull()) {
            oldPath_ = qgetenv("PATH");
            qputenv("PATH", QFile::encodeName(bin_.path()) + ":" + oldPath_);
        }
        return true;
    }
    QString folder() const { return bin_.path(); }

private:
    QTemporaryDir bin_;
    QByteArray oldPath_;
};

} // namespace vardolin::test
