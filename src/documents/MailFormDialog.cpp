/*
 * Shows one document's mail in a modal form, sends it through sendFormMail when "Send Mail" is
 * pressed, and reports how the send went. fill copies a MailFormContent into the widgets, and
 * content reads it back for sending. The order and invoice numbers have no field, so both are kept
 * in members between fill and content. run fills the form, clears the last result and runs the
 * dialog. send closes the dialog as accepted only when the mail went, so run returns result_ in
 * that case and an empty, unsent result otherwise.
 */
#include "documents/MailFormDialog.h"

#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("E-Mail");

// The log row keeps 250 characters of a recipient list.
constexpr int addressMaxLength = 250;

} // namespace

// The window flags keep a title bar without the usual window buttons and hold the form above other
// windows.
MailFormDialog::MailFormDialog(Database& db, Prompter& prompter, const MailAccountSettings& account,
                               QString programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , db_(db)
    , prompter_(prompter)
    , account_(account)
    , programFolder_(std::move(programFolder))
{
    setObjectName(QStringLiteral("MailFormDialog"));
    setWindowTitle(caption);
    setModal(true);

    host_ = new QLineEdit(this);
    host_->setReadOnly(true);
    from_ = new QLineEdit(this);
    limitLength(from_, addressMaxLength);
    to_ = new QLineEdit(this);
    limitLength(to_, addressMaxLength);
    cc_ = new QLineEdit(this);
    limitLength(cc_, addressMaxLength);
    cancel_ = new QPushButton(QStringLiteral("Annuller"), this);
    send_ = new QPushButton(QStringLiteral("Send Mail"), this);
    // Enter in any line field presses "Send Mail".
    send_->setDefault(true);
    status_ = new QListWidget(this);
    status_->setAccessibleName(QStringLiteral("Status"));
    status_->setMinimumHeight(120);

    auto* left = new QFormLayout;
    left->addRow(labelFor(QStringLiteral("Host (SMTP server)"), host_), host_);
    left->addRow(labelFor(QStringLiteral("Afsender"), from_), from_);
    left->addRow(labelFor(QStringLiteral("Modtager"), to_), to_);
    left->addRow(labelFor(QStringLiteral("CC"), cc_), cc_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel_);
    buttons->addWidget(send_);
    left->addRow(buttons);
    left->addRow(status_);

    subject_ = new QLineEdit(this);
    attachment_ = new QLineEdit(this);
    attachmentButton_ = new QToolButton(this);
    attachmentButton_->setText(QStringLiteral("..."));
    attachmentButton_->setAccessibleName(QStringLiteral("Vælg fil"));
    body_ = new QPlainTextEdit(this);
    // Tab leaves the body for the next field instead of typing a tab character.
    body_->setTabChangesFocus(true);
    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(attachment_, 1);
    attachmentRow->addWidget(attachmentButton_);
    auto* right = new QFormLayout;
    right->addRow(labelFor(QStringLiteral("Emne"), subject_), subject_);
    right->addRow(labelFor(QStringLiteral("Medsend denne fil"), attachment_), attachmentRow);
    nameField(body_, QStringLiteral("Tekst"));
    right->addRow(body_);

    auto* layout = new QHBoxLayout(this);
    // The stretch factors give the address side two fifths of the width and the subject and body
    // side three fifths.
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    resize(900, 480);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(send_, &QPushButton::clicked, this, [this] { send(); });
    connect(attachmentButton_, &QToolButton::clicked, this, &MailFormDialog::chooseAttachment);
}

void MailFormDialog::fill(const MailFormContent& content)
{
    host_->setText(content.host);
    from_->setText(content.from);
    to_->setText(content.to);
    cc_->setText(content.cc);
    subject_->setText(content.subject);
    attachment_->setText(content.attachment);
    body_->setPlainText(content.body);
    // These are kept so that content() can pass them on: sendFormMail uses the order number for
    // the rental terms and both numbers for the log row.
    ordrenr_ = content.ordrenr;
    faknr_ = content.faknr;
    status_->clear();
    status_->addItem(QStringLiteral("Status..."));
}

MailFormContent MailFormDialog::content() const
{
    MailFormContent content;
    content.host = host_->text();
    content.from = from_->text();
    content.to = to_->text();
    content.cc = cc_->text();
    content.subject = subject_->text();
    content.attachment = attachment_->text();
    content.body = body_->toPlainText();
    content.ordrenr = ordrenr_;
    content.faknr = faknr_;
    return content;
}

FormMailResult MailFormDialog::run(const MailFormContent& content)
{
    fill(content);
    // Clears any earlier result, so a form shown again does not report the last mail.
    result_ = FormMailResult();
    if (parentWidget())
        resize(width(), parentWidget()->window()->height());
    // Rejected means "Annuller" or a failed send; both return a default result with sent false.
    // lastResult() still holds a failed send's error.
    if (exec() != QDialog::Accepted)
        return FormMailResult();
    return result_;
}

void MailFormDialog::addStatus(const QString& line)
{
    // Each line goes on top, so the newest status is always shown first.
    status_->insertItem(0, line);
    // The transfer blocks the window: let the line show at once.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool MailFormDialog::send()
{
    status_->clear();
    // The transfer blocks until it ends; the buttons stay disabled until then.
    send_->setEnabled(false);
    cancel_->setEnabled(false);
    result_ = sendFormMail(db_, account_, content(), programFolder_,
                           [this](const QString& text) { addStatus(QStringLiteral("Status: ") + text); }, timeouts_);
    const FormMailResult& result = result_;
    send_->setEnabled(true);
    cancel_->setEnabled(true);
    // A refusal leaves the form open with the text as typed, so the user can fill in the missing
    // field and press again.
    if (result.refused) {
        prompter_.information(caption, result.errorText);
        return false;
    }
    if (!result.sent) {
        addStatus(QStringLiteral("ERROR: ") + result.errorText);
        prompter_.error(caption, QStringLiteral("Besked kunne ikke sendes ") + result.errorText);
        done(QDialog::Rejected);
        return false;
    }
    // The lines are added bottom-up because each is inserted on top, so the list reads " ", the
    // saved line, " ", "Beskeden er sendt ", " ".
    addStatus(QStringLiteral(" "));
    addStatus(QStringLiteral("Beskeden er sendt "));
    addStatus(QStringLiteral(" "));
    // The mail has gone either way; the print action tells what was not done.
    addStatus(result.logErrorText.isEmpty() ? QStringLiteral("Beskeden er gemt ")
                                            : QStringLiteral("Beskeden er IKKE gemt i listen over sendte mails "));
    addStatus(QStringLiteral(" "));
    done(QDialog::Accepted);
    return true;
}

void MailFormDialog::chooseAttachment()
{
    // The file dialog opens at the current attachment path. Cancelling returns an empty path,
    // which leaves the field unchanged.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Medsend denne fil"), attachment_->text());
    if (!path.isEmpty())
        attachment_->setText(path);
}

} // namespace vardolin
