#pragma once

#include <QList>
#include <QUrl>

namespace vardolin {

// The desktop's "open" of a web address, a mail link or a local file.
// Only http, https, mailto and local files are ever handed on; anything
// else (other schemes, relative or malformed addresses) is refused.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // True when the address was handed to the desktop and it accepted it.
    virtual bool open(const QUrl& url) = 0;
};

// Whether `url` is of a kind the program may open: http or https with a
// host, mailto with an address part, or a local file.
bool isOpenableUrl(const QUrl& url);

// Opens through the desktop (the user's browser, mail client or the file's application).
class DesktopShellOpener final : public ShellOpener {
public:
    bool open(const QUrl& url) override;
};

// For tests: records what it is asked to open and opens nothing.
class RecordingShellOpener final : public ShellOpener {
public:
    // Accepted addresses are recorded in opened(), refused ones in refused().
    // An accepted address returns `desktopResult` (true unless set otherwise).
    bool open(const QUrl& url) override;

    void setDesktopResult(bool result) { desktopResult_ = result; }
    const QList<QUrl>& opened() const { return opened_; }
    const QList<QUrl>& refused() const { return refused_; }
    void clear() { opened_.clear(); refused_.clear(); }

private:
    bool desktopResult_ = true;
    QList<QUrl> opened_;
    QList<QUrl> refused_;
};

} // namespace vardolin
