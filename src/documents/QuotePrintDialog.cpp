/*
 * Builds the modal quote dialog once and reuses it on every run. prepare resets the choice, fills
 * the customer text and the copies, and reads the template list again; exec shows the dialog;
 * result packs the choice, the copies and the trimmed template name. All three buttons go through
 * choose, which either refuses the press with a message and keeps the dialog open, or records the
 * choice and closes it.
 */
#include "documents/QuotePrintDialog.h"

#include "documents/CopiesField.h"

#include "documents/PrintDialogRules.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Udskriv Tilbud");

} // namespace

QuotePrintDialog::QuotePrintDialog(Prompter& prompter, QString programFolder, QWidget* parent)
    : QDialog(parent)
    , prompter_(prompter)
    , programFolder_(std::move(programFolder))
{
    setObjectName(QStringLiteral("QuotePrintDialog"));
    setWindowTitle(caption);
    setModal(true);

    customer_ = new QPlainTextEdit(this);
    showReadOnly(customer_);
    customer_->setMaximumHeight(90);
    customer_->setAccessibleName(QStringLiteral("Kunde"));
    copies_ = newCopiesField(this);
    template_ = new QComboBox(this);
    template_->setMinimumWidth(220);
    template_->setAccessibleName(QStringLiteral("Udskrift"));
    toOrder_ = new QPushButton(QStringLiteral("Til Ordre"), this);
    print_ = new QPushButton(QStringLiteral("Print"), this);
    mail_ = new QPushButton(QStringLiteral("E-Mail"), this);

    auto* form = new QFormLayout;
    form->addRow(labelFor(QStringLiteral("Antal ark"), copies_), copies_);
    form->addRow(labelFor(QStringLiteral("Udskrift"), template_), template_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {toOrder_, print_, mail_}) {
        // Enter chooses nothing: above all it never makes the quote an order.
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customer_);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(toOrder_, &QPushButton::clicked, this, [this] { choose(QuoteChoice::ToOrder); });
    connect(print_, &QPushButton::clicked, this, [this] { choose(QuoteChoice::Print); });
    connect(mail_, &QPushButton::clicked, this, [this] { choose(QuoteChoice::Mail); });
}

void QuotePrintDialog::prepare(const QuoteDialogSetup& setup)
{
    // Reset so that a window closed without a button reports Closed rather than the previous run's
    // choice.
    choice_ = QuoteChoice::Closed;
    customer_->setPlainText(setup.customerLines.join(QLatin1Char('\n')));
    setCopies(copies_, setup.copies);
    // The list is read anew; the name chosen last stays chosen.
    const QString chosen = template_->currentText();
    // The blocker keeps the combo box's change signals quiet while it is cleared and refilled,
    // until prepare returns.
    const QSignalBlocker quiet(template_);
    template_->clear();
    const QStringList templates = quoteTemplateFiles(programFolder_);
    template_->addItems(templates);
    // findText gives -1 when the name chosen last is no longer in the folder, leaving nothing
    // selected for the check below.
    template_->setCurrentIndex(template_->findText(chosen));
    // The first time, or when the one chosen last is gone: the standard one.
    if (template_->currentIndex() < 0)
        template_->setCurrentIndex(template_->findText(standardTemplateIn(templates)));
}

QuoteDialogResult QuotePrintDialog::run(const QuoteDialogSetup& setup)
{
    prepare(setup);
    exec();
    return result();
}

QuoteDialogResult QuotePrintDialog::result() const
{
    // A count copiesIn cannot give becomes 0; the template name loses surrounding blanks.
    return {choice_, copiesIn(copies_).value_or(0), template_->currentText().trimmed()};
}

void QuotePrintDialog::choose(QuoteChoice choice)
{
    // Only "Print" checks the count: the order branch ignores it and the mail branch passes its
    // own count.
    if (choice == QuoteChoice::Print)
        if (const std::optional<QString> problem = copiesProblem(copies_, QStringLiteral("Antal ark"))) {
            prompter_.information(caption, *problem);
            // The dialog stays open with the cursor in the field so the count can be corrected.
            copies_->setFocus();
            return;
        }
    // A refusal also keeps the dialog open and leaves the recorded choice as it was.
    if (const QString refusal = quoteChoiceRefusal(choice, template_->currentText()); !refusal.isEmpty()) {
        prompter_.information(caption, refusal);
        return;
    }
    choice_ = choice;
    // accept ends exec, so run returns this choice.
    accept();
}

} // namespace vardolin
