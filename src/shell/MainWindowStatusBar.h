#pragma once

#include "shell/MainWindowFrame.h"

#include <QStatusBar>

#include <functional>

class QLabel;
class QTimer;

namespace vardolin {

// The main window's status bar with its six panels: 0 date, 1 time, 2 caps
// lock, 3 num lock, 4 company text, 5 update notice (blinking while shown).
class MainWindowStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    enum Panel { DatePanel, TimePanel, CapsLockPanel, NumLockPanel, CompanyPanel, UpdatePanel };

    explicit MainWindowStatusBar(QWidget* parent = nullptr);

    QLabel* panel(Panel which) const;

    // Panel 4: the company's line ("Firma" text and the company's name).
    void setCompanyText(const QString& text);
    // Panel 5: a notice that blinks; "" clears it.
    void setUpdateNotice(const QString& text);

    // Date and time come from here (tests set a fixed clock).
    void setClock(std::function<QDateTime()> clock);
    // Shows date, time and lock keys as they are now.
    void refresh();
    void setLockKeys(LockKeys keys);
    LockKeys lockKeys() const { return lockKeys_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* panels_[6];
    QTimer* clockTimer_;
    QTimer* blinkTimer_;
    bool blinkOn_ = true;
    LockKeys lockKeys_;
    std::function<QDateTime()> clock_;
};

} // namespace vardolin
