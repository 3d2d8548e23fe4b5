#pragma once

#include "documents/QuotePrint.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vardolin {

class Prompter;

// "Udskriv Tilbud": the quote's customer, "Antal ark", the template of
// data/tilbud, and "Til Ordre", "Print", "E-Mail". Made once for the run:
// the template chosen last stays chosen.
class QuotePrintDialog final : public QDialog {
    Q_OBJECT
public:
    QuotePrintDialog(Prompter& prompter, QString programFolder, QWidget* parent = nullptr);

    // Fills the dialog, shows it modally and gives back what was chosen.
    QuoteDialogResult run(const QuoteDialogSetup& setup);
    // The dialog as run() shows it, with the template list read anew.
    void prepare(const QuoteDialogSetup& setup);
    QuoteDialogResult result() const;

    QPushButton* toOrderButton() const { return toOrder_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* mailButton() const { return mail_; }
    QComboBox* templateBox() const { return template_; }
    QLineEdit* copiesBox() const { return copies_; }

private:
    void choose(QuoteChoice choice);

    Prompter& prompter_;
    QString programFolder_;
    QuoteChoice choice_ = QuoteChoice::Closed;
    QPlainTextEdit* customer_;
    QLineEdit* copies_;
    QComboBox* template_;
    QPushButton* toOrder_;
    QPushButton* print_;
    QPushButton* mail_;
};

} // namespace vardolin
