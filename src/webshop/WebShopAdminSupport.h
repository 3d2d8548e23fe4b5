#pragma once

#include <QApplication>
#include <QString>

namespace vardolin {

// The caption of the web shop administration's questions and messages.
inline QString webShopAdminCaption()
{
    return QStringLiteral("Webshop");
}

// The wait cursor while the window is blocked by work; back before any
// message shows.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace vardolin
