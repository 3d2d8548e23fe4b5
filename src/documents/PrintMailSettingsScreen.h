#pragma once

#include "documents/PrintMailSettings.h"
#include "shell/ScreenStack.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vardolin {

class Database;
class Prompter;

// "Print/Email styring": tab "Udskrifter" with the documents' default
// copies, mail subjects and texts, and tab "mail" with this workstation's
// mail account. The account is the program's one account in memory: every
// edit of the tab counts at once, saved or not; "Gem" writes both tabs.
class PrintMailSettingsScreen final : public ScreenPanel {
    Q_OBJECT
public:
    PrintMailSettingsScreen(Database& db, Prompter& prompter, MailAccountSettings& account, QString settingsPath,
                            QWidget* parent = nullptr);

    // "Print / E-Mail": the document settings as stored now; the tab shown
    // last stays. Tab "mail" is left as it is.
    void open();
    // "Gem".
    void save();

    void showDocumentSettings(const DocumentMailSettings& settings);
    DocumentMailSettings documentSettings() const;
    MailControlsState mailControls() const { return controls_; }

    QTabWidget* tabs() const { return tabs_; }
    QPushButton* saveButton() const { return save_; }
    QCheckBox* ownMailFormBox() const { return ownMailForm_; }
    QCheckBox* loginBox() const { return login_; }
    QRadioButton* firstAccountButton() const { return firstAccount_; }
    QRadioButton* secondAccountButton() const { return secondAccount_; }
    QLineEdit* invoiceCopiesField() const { return invoiceCopies_; }
    // The Danish message for a copies field that holds no whole number from
    // 0 to 99 or a subject longer than its column; "Gem" shows it and writes
    // nothing.
    std::optional<QString> fieldProblem() const;

private:
    QWidget* makeDocumentsTab();
    QWidget* makeMailTab();
    void showAccount();
    void applyControls();
    void clicked(MailTabClick click, bool checked);

    Database& db_;
    Prompter& prompter_;
    MailAccountSettings& account_;
    QString settingsPath_;
    MailControlsState controls_;
    bool filling_ = false;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* confirmationCopies_ = nullptr;
    QLineEdit* invoiceCopies_ = nullptr;
    QLineEdit* deliveryNoteCopies_ = nullptr;
    QLineEdit* quoteCopies_ = nullptr;
    QLineEdit* creditNoteCopies_ = nullptr;
    QPlainTextEdit* confirmationText_ = nullptr;
    QPlainTextEdit* invoiceText_ = nullptr;
    QPlainTextEdit* quoteText_ = nullptr;
    QPlainTextEdit* creditNoteText_ = nullptr;
    QLineEdit* confirmationSubject_ = nullptr;
    QLineEdit* invoiceSubject_ = nullptr;
    QLineEdit* quoteSubject_ = nullptr;
    QLineEdit* creditNoteSubject_ = nullptr;
    QCheckBox* confirmationOccasion_ = nullptr;
    QCheckBox* invoiceOccasion_ = nullptr;
    QCheckBox* quoteOccasion_ = nullptr;
    QCheckBox* creditNoteOccasion_ = nullptr;
    QCheckBox* hideItemNumber_ = nullptr;
    QCheckBox* hideFooter_ = nullptr;
    QPushButton* save_ = nullptr;

    QCheckBox* ownMailForm_ = nullptr;
    QGroupBox* accountPanel_ = nullptr;
    QLineEdit* senderName_ = nullptr;
    QLineEdit* senderAddress_ = nullptr;
    QLineEdit* smtpServer_ = nullptr;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* login_ = nullptr;
    QGroupBox* loginPanel_ = nullptr;
    QRadioButton* firstAccount_ = nullptr;
    QRadioButton* secondAccount_ = nullptr;
    QLabel* userName2Label_ = nullptr;
    QLabel* password2Label_ = nullptr;
    QLineEdit* userName2_ = nullptr;
    QLineEdit* password2_ = nullptr;
};

} // namespace vardolin
