#pragma once

#include "shell/Update.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vardolin {

class ShellOpener;

// "Opdater": the update wizard. "Start" checks the update server, a newer
// version is shown with its files, "Hent opdatering" fetches and installs
// them, and "Genstart" starts the updated program. After a successful
// update the news text is opened in the browser.
class UpdateWizard final : public QDialog {
    Q_OBJECT
public:
    UpdateWizard(Updater& updater, ShellOpener& opener, QWidget* parent = nullptr);

    // What "Genstart" does (the program starts itself again and ends).
    void setRestart(std::function<void()> restart) { restart_ = std::move(restart); }

    // "Start".
    void start();
    // "Hent opdatering".
    void getUpdate();

    const UpdateCheck& lastCheck() const { return check_; }
    QLabel* messageLabel() const { return message_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* getUpdateButton() const { return getUpdate_; }
    QPushButton* restartButton() const { return restart__; }
    QListWidget* componentList() const { return components_; }

private:
    Updater& updater_;
    ShellOpener& opener_;
    std::function<void()> restart_;
    UpdateCheck check_;
    QLabel* message_;
    QLabel* versions_;
    QLabel* componentsLabel_;
    QListWidget* components_;
    QLabel* currentLabel_;
    QProgressBar* current_;
    QLabel* totalLabel_;
    QProgressBar* total_;
    QPushButton* start_;
    QPushButton* whatsNew_;
    QPushButton* getUpdate_;
    QPushButton* restart__;
    QPushButton* exit_;
};

} // namespace vardolin
