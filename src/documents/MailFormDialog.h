#pragma once

#include "documents/MailDocument.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vardolin {

class Database;
class Prompter;

// "E-Mail": the program's own mail form. It shows one document's mail
// filled in; "Send Mail" sends it over SMTP with its attachments and logs
// it, "Annuller" closes it unsent. Status lines of the transfer appear on
// top of the status list as they come.
class MailFormDialog final : public QDialog, public MailFormLink {
    Q_OBJECT
public:
    MailFormDialog(Database& db, Prompter& prompter, const MailAccountSettings& account, QString programFolder,
                   QWidget* parent = nullptr);

    // MailFormLink: fills the form and shows it modally.
    FormMailResult run(const MailFormContent& content) override;

    // The form filled, not shown.
    void fill(const MailFormContent& content);
    MailFormContent content() const;
    // "Send Mail": true when sent (the form then closes as sent, its log row
    // written or not); a failure closes it as not sent.
    bool send();
    // What the last "Send Mail" came to; nothing sent when it was not pressed.
    const FormMailResult& lastResult() const { return result_; }

    void setTimeouts(NetworkTimeouts timeouts) { timeouts_ = timeouts; }

    QPushButton* sendButton() const { return send_; }
    QPushButton* cancelButton() const { return cancel_; }
    QListWidget* statusList() const { return status_; }
    QLineEdit* toEdit() const { return to_; }
    QLineEdit* ccEdit() const { return cc_; }

private:
    void addStatus(const QString& line);
    void chooseAttachment();

    Database& db_;
    Prompter& prompter_;
    const MailAccountSettings& account_;
    QString programFolder_;
    NetworkTimeouts timeouts_{10000, 120000};
    QString ordrenr_;
    QString faknr_;
    FormMailResult result_;

    QLineEdit* host_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* cc_;
    QLineEdit* subject_;
    QLineEdit* attachment_;
    QToolButton* attachmentButton_;
    QPlainTextEdit* body_;
    QListWidget* status_;
    QPushButton* cancel_;
    QPushButton* send_;
};

} // namespace vardolin
