/*
 * A modal dialog that walks the user through an update in steps. start() asks the Updater for a
 * check and shows a message, the versions and the files, depending on the status it gets back.
 * getUpdate() passes that same stored check back to the Updater to install it, showing progress as
 * it goes, and on success shows the restart button and opens the news URL through the ShellOpener.
 * Every widget is built once in the constructor and then hidden or shown as the steps advance. The
 * get-update button only appears after start() has found a newer version with files, so
 * getUpdate() always installs what start() listed.
 */
#include "shell/UpdateWizard.h"

#include "platform/ShellOpener.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// The wizard's texts.
const QString welcomeText = QStringLiteral("Tryk på Start-knappen for at checke for applikationsopdateringer ...");
const QString failedDownloadText = QStringLiteral("Failed to download updates");
const QString newVersionFoundText = QStringLiteral("Ny version blev fundet");
const QString newVersionText = QStringLiteral("Ny version");
const QString noNewVersionText = QStringLiteral("Ingen ny version tilgængelig.");
const QString currentVersionText = QStringLiteral("Nuværende version");
const QString noFilesText = QStringLiteral("Ingen opdaterbare filer blev fundet");
const QString noUpdateOnServerText = QStringLiteral("ingen opdatering blev fundet på serveren ...");
const QString cannotConnectText = QStringLiteral("Kunne ikke få kontakt til opdateringsserveren eller");
const QString downloadingText = QStringLiteral("Downloader filer");
const QString updateCompleteText = QStringLiteral("Opdatering fuldført ...");
const QString restartInfoText = QStringLiteral("Tryk på genstart for at starte den opdaterede applikation.");

// Auto-default is turned off so that Enter in the dialog does not press whichever button has
// focus.
QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Only the message, Start and Afslut are visible at first; the later steps show the other widgets.
UpdateWizard::UpdateWizard(Updater& updater, ShellOpener& opener, QWidget* parent)
    : QDialog(parent), updater_(updater), opener_(opener)
{
    setWindowTitle(QStringLiteral("Opdater"));
    setObjectName(QStringLiteral("UpdateWizard"));
    setModal(true);
    message_ = new QLabel(welcomeText, this);
    message_->setWordWrap(true);
    versions_ = new QLabel(this);
    componentsLabel_ = new QLabel(QStringLiteral("Tilgængelige applikationskomponenter"), this);
    components_ = new QListWidget(this);
    // Each list and bar takes its label's text as its accessible name, and the label is made its
    // buddy.
    components_->setAccessibleName(componentsLabel_->text());
    componentsLabel_->setBuddy(components_);
    currentLabel_ = new QLabel(QStringLiteral("Nuværende filforløb"), this);
    current_ = new QProgressBar(this);
    current_->setAccessibleName(currentLabel_->text());
    totalLabel_ = new QLabel(QStringLiteral("Total filforløb"), this);
    total_ = new QProgressBar(this);
    total_->setAccessibleName(totalLabel_->text());

    start_ = button(QStringLiteral("Start"), this);
    whatsNew_ = button(QStringLiteral("Hvad er nyt?"), this);
    getUpdate_ = button(QStringLiteral("Hent opdatering"), this);
    restart__ = button(QStringLiteral("Genstart"), this);
    exit_ = button(QStringLiteral("Afslut"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {start_, whatsNew_, getUpdate_, restart__})
        buttons->addWidget(b);
    // The stretch pushes Afslut to the right edge, apart from the step buttons.
    buttons->addStretch(1);
    buttons->addWidget(exit_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(versions_);
    layout->addWidget(componentsLabel_);
    // Stretch factor 1 gives the file list all of the dialog's spare height.
    layout->addWidget(components_, 1);
    layout->addWidget(currentLabel_);
    layout->addWidget(current_);
    layout->addWidget(totalLabel_);
    layout->addWidget(total_);
    layout->addLayout(buttons);
    resize(460, 360);

    for (QWidget* w : std::initializer_list<QWidget*>{versions_, componentsLabel_, components_, currentLabel_,
                                                      current_, totalLabel_, total_, whatsNew_, getUpdate_,
                                                      restart__})
        w->hide();

    connect(start_, &QPushButton::clicked, this, &UpdateWizard::start);
    connect(getUpdate_, &QPushButton::clicked, this, &UpdateWizard::getUpdate);
    // This opens the same news URL that a successful install opens by itself.
    connect(whatsNew_, &QPushButton::clicked, this, [this] { opener_.open(updater_.newsUrl()); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog is accepted before restart_ runs. When setRestart was never called, restart_ is
    // empty and the button only closes the dialog.
    connect(restart__, &QPushButton::clicked, this, [this] {
        accept();
        if (restart_)
            restart_();
    });
}

void UpdateWizard::start()
{
    // The check runs synchronously, so the dialog does not respond until updater_.check() returns.
    // Its result stays in check_ for getUpdate.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    check_ = updater_.check();
    QApplication::restoreOverrideCursor();
    // The list is cleared on every run, so pressing Start again does not add the same files twice.
    components_->clear();
    switch (check_.status) {
    // NotConfigured, Unreachable and Same each set their text and return, leaving Start visible so
    // the user can check again.
    case UpdateStatus::NotConfigured:
        message_->setText(updateNotConfiguredText());
        return;
    case UpdateStatus::Unreachable:
        // The server's error text is added after a blank line only when there is one.
        message_->setText(cannotConnectText + QLatin1Char('\n') + noUpdateOnServerText
                          + (check_.errorText.isEmpty() ? QString() : QStringLiteral("\n\n") + check_.errorText));
        return;
    case UpdateStatus::Same:
        message_->setText(noNewVersionText);
        versions_->setText(currentVersionText + QStringLiteral(": ") + updater_.currentVersion());
        versions_->show();
        return;
    case UpdateStatus::Newer:
        break;
    }
    message_->setText(newVersionFoundText);
    versions_->setText(currentVersionText + QStringLiteral(": ") + updater_.currentVersion() + QLatin1Char('\n')
                       + newVersionText + QStringLiteral(": ") + check_.control.version);
    versions_->show();
    for (const UpdateFile& file : check_.control.files)
        components_->addItem(file.path);
    // The files are added before this test, so an empty file list leaves the list empty. In that
    // case the get-update button stays hidden and Start remains.
    if (check_.control.files.isEmpty()) {
        message_->setText(noFilesText);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{componentsLabel_, components_, whatsNew_, getUpdate_})
        w->show();
    // Start is hidden so that check_ cannot be replaced between listing the files and installing
    // them.
    start_->hide();
}

void UpdateWizard::getUpdate()
{
    message_->setText(downloadingText);
    for (QWidget* w : std::initializer_list<QWidget*>{currentLabel_, current_, totalLabel_, total_})
        w->show();
    // The button stays disabled during the install and is enabled again only when the install
    // fails.
    getUpdate_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const UpdateInstallResult result = updater_.install(check_, [this](int done, int total, const QString&) {
        // The max with 1 keeps a total of 0 from giving the bar a 0..0 range, which would show it
        // as busy. For example, total 0 and done 0 give range 0..1 at value 0. The current-file
        // bar is deliberately set to 0..0 so it shows as busy. processEvents repaints both bars
        // but does not let clicks through.
        total_->setRange(0, std::max(total, 1));
        total_->setValue(done);
        current_->setRange(0, 0);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QApplication::restoreOverrideCursor();
    // After the install the current-file bar gets a real range again: full on success, empty on
    // failure.
    current_->setRange(0, 100);
    current_->setValue(result.ok ? 100 : 0);
    if (!result.ok) {
        message_->setText(failedDownloadText + QStringLiteral("\n\n") + result.errorText);
        // On failure check_ is kept, so pressing the button again retries the same install.
        getUpdate_->setEnabled(true);
        return;
    }
    message_->setText(updateCompleteText + QLatin1Char('\n') + restartInfoText);
    getUpdate_->hide();
    restart__->show();
    opener_.open(updater_.newsUrl());
}

} // namespace vardolin
