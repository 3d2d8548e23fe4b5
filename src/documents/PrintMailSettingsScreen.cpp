/*
 * Builds the "Print/Email styring" panel: tab "Udskrifter" shows and collects a
 * DocumentMailSettings, and tab "mail" edits the shared MailAccountSettings in place. The
 * constructor builds both tabs, seeds `controls_` from the account with mailControlsAtStart, fills
 * the mail fields under `filling_` and then applies the enabled and checked states. Each box
 * change goes through clicked, which asks mailTabAfterClick for the next MailControlsState, copies
 * the matching flag into the account and applies the state again. open fills the documents tab
 * from `setup`. save checks the fields with fieldProblem and then hands both tabs to
 * savePrintMailSettings.
 */
#include "documents/PrintMailSettingsScreen.h"

#include "documents/CopiesField.h"

#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// Used as the centred panel header, as the tab widget's accessible name and as the caption of
// every message save shows.
const QString screenTitle = QStringLiteral("Print/Email styring");

// The mail account's texts are logged in columns of 250 characters.
constexpr int accountTextMaxLength = 250;

// Every account edit gets the 250-character cap and a minimum width of 260 pixels; `password` only
// switches the echo mode, so the stored text is unchanged.
QLineEdit* accountEdit(QWidget* parent, bool password = false)
{
    auto* edit = new QLineEdit(parent);
    limitLength(edit, accountTextMaxLength);
    edit->setMinimumWidth(260);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// The tabs must exist before showAccount and applyControls run, because both dereference the
// widget pointers that makeDocumentsTab and makeMailTab set.
PrintMailSettingsScreen::PrintMailSettingsScreen(Database& db, Prompter& prompter, MailAccountSettings& account,
                                                 QString settingsPath, QWidget* parent)
    : ScreenPanel(centred(screenTitle), parent)
    , db_(db)
    , prompter_(prompter)
    , account_(account)
    , settingsPath_(std::move(settingsPath))
{
    setObjectName(QStringLiteral("PrintMailSettingsScreen"));
    tabs_ = new QTabWidget(body());
    tabs_->setAccessibleName(screenTitle);
    tabs_->addTab(makeDocumentsTab(), QStringLiteral("Udskrifter"));
    tabs_->addTab(makeMailTab(), QStringLiteral("mail"));
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(tabs_);

    // showAccount sets the boxes with `filling_` on, so their handlers do not run clicked; the
    // starting enabled and checked states therefore come only from this state and the
    // applyControls call below.
    controls_ = mailControlsAtStart(account_.loginNeeded, account_.secondAccount, account_.ownMailForm);
    showAccount();
    applyControls();
}

// The tab is created without a parent; addTab in the constructor reparents it. The member widget
// pointers are only valid once this has run.
QWidget* PrintMailSettingsScreen::makeDocumentsTab()
{
    auto* tab = new QWidget;
    auto* copies = new QGroupBox(QStringLiteral("Default antal ark ved udskrivning"), tab);
    auto* copiesForm = new QFormLayout(copies);
    // The edit is taken by reference so that the member pointer passed in is set to the new field.
    const auto addCopies = [&](QLineEdit*& edit, const QString& text) {
        edit = newCopiesField(copies);
        copiesForm->addRow(labelFor(text, edit), edit);
    };
    addCopies(confirmationCopies_, QStringLiteral("Ordrebekræftelse"));
    addCopies(invoiceCopies_, QStringLiteral("Faktura"));
    addCopies(deliveryNoteCopies_, QStringLiteral("Følgeseddel"));
    addCopies(quoteCopies_, QStringLiteral("Tilbud"));
    addCopies(creditNoteCopies_, QStringLiteral("Kreditnota"));

    auto* texts = new QWidget(tab);
    auto* grid = new QGridLayout(texts);
    grid->setContentsMargins(0, 0, 0, 0);
    // Shared by addDocument: each document takes two grid rows, subject, subject label and
    // occasion box on the first and the text across columns 1–2 on the second, so the four
    // documents fill rows 0 to 7. The delivery note gets copies only.
    int row = 0;
    const auto addDocument = [&](QLineEdit*& subject, QCheckBox*& occasion, QPlainTextEdit*& text,
                                 const QString& subjectLabel, const QString& textLabel, const QString& document) {
        // What is typed stays whole; the save refuses more than the column holds.
        subject = new QLineEdit(texts);
        occasion = new QCheckBox(QStringLiteral("Vis anledning efter emne"), texts);
        // All four boxes show the same text, so the document's name is added to tell them apart
        // for assistive tools.
        occasion->setAccessibleName(QStringLiteral("Vis anledning efter emne ") + document);
        text = new QPlainTextEdit(texts);
        // Lets Tab move on to the next field instead of typing a tab character into the mail text.
        text->setTabChangesFocus(true);
        text->setMaximumHeight(80);
        grid->addWidget(labelFor(subjectLabel, subject), row, 0);
        grid->addWidget(subject, row, 1);
        grid->addWidget(occasion, row, 2);
        ++row;
        grid->addWidget(labelFor(textLabel, text), row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1, 1, 2);
        ++row;
    };
    addDocument(confirmationSubject_, confirmationOccasion_, confirmationText_, QStringLiteral("Emne ordre Email"),
                QStringLiteral("Email Ordrebekræftelses tekst "), QStringLiteral("ordre"));
    addDocument(invoiceSubject_, invoiceOccasion_, invoiceText_, QStringLiteral("Emne Faktura Email"),
                QStringLiteral("Email Faktura tekst "), QStringLiteral("faktura"));
    addDocument(quoteSubject_, quoteOccasion_, quoteText_, QStringLiteral("Emne Tilbud Email"),
                QStringLiteral("Email Tilbud tekst "), QStringLiteral("tilbud"));
    addDocument(creditNoteSubject_, creditNoteOccasion_, creditNoteText_, QStringLiteral("Emne Kreditnota Email"),
                QStringLiteral("Email Kreditnota tekst "), QStringLiteral("kreditnota"));
    // The subjects and texts in column 1 take the extra width.
    grid->setColumnStretch(1, 1);

    hideItemNumber_ = new QCheckBox(QStringLiteral("Skul Vare nummer "), tab);
    hideFooter_ = new QCheckBox(QStringLiteral("Skul sidefod"), tab);
    save_ = new QPushButton(QStringLiteral("Gem"), tab);
    connect(save_, &QPushButton::clicked, this, &PrintMailSettingsScreen::save);

    auto* left = new QVBoxLayout;
    left->addWidget(copies);
    left->addWidget(hideItemNumber_);
    left->addWidget(hideFooter_);
    left->addStretch(1);
    left->addWidget(save_);
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(left);
    // The texts side grows with the window, while the copies column keeps its natural width.
    layout->addWidget(texts, 1);
    return tab;
}

QWidget* PrintMailSettingsScreen::makeMailTab()
{
    auto* tab = new QWidget;
    ownMailForm_ = new QCheckBox(
        QStringLiteral("Brug Vardolin Til at sende E-Mail i stedet for 3.Part mail programmer, F.eks. Outlook"), tab);

    accountPanel_ = new QGroupBox(tab);
    auto* form = new QFormLayout(accountPanel_);
    senderName_ = accountEdit(accountPanel_);
    senderAddress_ = accountEdit(accountPanel_);
    smtpServer_ = accountEdit(accountPanel_);
    userName_ = accountEdit(accountPanel_);
    password_ = accountEdit(accountPanel_, true);
    form->addRow(labelFor(QStringLiteral("Dit navn:"), senderName_), senderName_);
    form->addRow(labelFor(QStringLiteral("E-mail.adresse:"), senderAddress_), senderAddress_);
    form->addRow(labelFor(QStringLiteral("Server til udgående post (SMTP)"), smtpServer_), smtpServer_);
    form->addRow(labelFor(QStringLiteral("Brugernavn:"), userName_), userName_);
    form->addRow(labelFor(QStringLiteral("Adgangskode:"), password_), password_);
    login_ = new QCheckBox(QStringLiteral("Serveren til udgående post (SMTP) kræver godkendelse"), accountPanel_);
    form->addRow(login_);

    loginPanel_ = new QGroupBox(accountPanel_);
    auto* loginForm = new QFormLayout(loginPanel_);
    firstAccount_ = new QRadioButton(QStringLiteral("Brug samme brugernavn og adgangskode"), loginPanel_);
    secondAccount_ = new QRadioButton(QStringLiteral("Log på ved hjæl af"), loginPanel_);
    // Exactly one is checked, by the tab's own rules.
    firstAccount_->setAutoExclusive(false);
    secondAccount_->setAutoExclusive(false);
    userName2_ = accountEdit(loginPanel_);
    password2_ = accountEdit(loginPanel_, true);
    userName2Label_ = labelFor(QStringLiteral("Brugernavn:"), userName2_);
    password2Label_ = labelFor(QStringLiteral("Adgangskode:"), password2_);
    // The second pair's labels repeat the first pair's texts, so these fields get names of their
    // own.
    nameField(userName2_, QStringLiteral("Brugernavn til log på"));
    nameField(password2_, QStringLiteral("Adgangskode til log på"));
    loginForm->addRow(firstAccount_);
    loginForm->addRow(secondAccount_);
    loginForm->addRow(userName2Label_, userName2_);
    loginForm->addRow(password2Label_, password2_);
    form->addRow(loginPanel_);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(ownMailForm_);
    layout->addWidget(accountPanel_);
    layout->addStretch(1);

    // Every change of a box counts, however it came (a click, a key, the
    // accessibility interface's toggle), except the screen's own filling.
    connect(ownMailForm_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_)
            clicked(MailTabClick::OwnMailForm, on);
    });
    connect(login_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_)
            clicked(MailTabClick::LoginNeeded, on);
    });
    // The radio buttons listen to clicked rather than toggled. Qt emits clicked only for a user
    // click, not for the setChecked calls in applyControls, so they need no `filling_` guard and
    // applyControls cannot loop back into clicked.
    connect(firstAccount_, &QRadioButton::clicked, this, [this](bool on) { clicked(MailTabClick::FirstAccount, on); });
    connect(secondAccount_, &QRadioButton::clicked, this,
            [this](bool on) { clicked(MailTabClick::SecondAccount, on); });
    // The field is a pointer to a QString member of the account. Every edit is written straight
    // into the shared account, so it holds the typed text before "Gem". Writes made while
    // showAccount fills the fields are skipped.
    const auto track = [this](QLineEdit* edit, QString MailAccountSettings::*field) {
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!filling_)
                account_.*field = text;
        });
    };
    track(senderName_, &MailAccountSettings::senderName);
    track(senderAddress_, &MailAccountSettings::senderAddress);
    track(smtpServer_, &MailAccountSettings::smtpServer);
    track(userName_, &MailAccountSettings::userName);
    track(password_, &MailAccountSettings::password);
    track(userName2_, &MailAccountSettings::userName2);
    track(password2_, &MailAccountSettings::password2);
    return tab;
}

// `filling_` brackets all the setters. Without it, setting the own mail form box would run clicked
// and change `controls_` and the account. The radio buttons are not set here; applyControls sets
// them from `controls_`.
void PrintMailSettingsScreen::showAccount()
{
    filling_ = true;
    ownMailForm_->setChecked(account_.ownMailForm);
    senderName_->setText(account_.senderName);
    senderAddress_->setText(account_.senderAddress);
    smtpServer_->setText(account_.smtpServer);
    userName_->setText(account_.userName);
    password_->setText(account_.password);
    login_->setChecked(account_.loginNeeded);
    userName2_->setText(account_.userName2);
    password2_->setText(account_.password2);
    filling_ = false;
}

// Copies each flag of `controls_` onto its widgets. The second account's fields and their labels
// are enabled together.
void PrintMailSettingsScreen::applyControls()
{
    accountPanel_->setEnabled(controls_.mailPanelEnabled);
    loginPanel_->setEnabled(controls_.loginPanelEnabled);
    firstAccount_->setEnabled(controls_.accountChoiceEnabled);
    secondAccount_->setEnabled(controls_.accountChoiceEnabled);
    firstAccount_->setChecked(controls_.firstAccountChecked);
    secondAccount_->setChecked(controls_.secondAccountChecked);
    for (QWidget* widget : {static_cast<QWidget*>(userName2_), static_cast<QWidget*>(password2_),
                            static_cast<QWidget*>(userName2Label_), static_cast<QWidget*>(password2Label_)})
        widget->setEnabled(controls_.secondAccountFieldsEnabled);
}

// The new state is computed first. The second-account flag is then taken from that state, not from
// `checked`, because the rule that keeps exactly one button checked may leave a different button
// checked than the click alone suggests.
void PrintMailSettingsScreen::clicked(MailTabClick click, bool checked)
{
    controls_ = mailTabAfterClick(controls_, click, checked);
    switch (click) {
    case MailTabClick::OwnMailForm: account_.ownMailForm = checked; break;
    case MailTabClick::LoginNeeded: account_.loginNeeded = checked; break;
    case MailTabClick::FirstAccount:
    case MailTabClick::SecondAccount: account_.secondAccount = controls_.secondAccountChecked; break;
    }
    applyControls();
}

// The fields are filled only when runAction reports success. After a failed read the documents tab
// keeps whatever it showed before.
void PrintMailSettingsScreen::open()
{
    DocumentMailSettings settings;
    if (runAction(prompter_, [&] { settings = readDocumentMailSettings(db_); }))
        showDocumentSettings(settings);
}

// Only the documents tab is set; the mail tab and the selected tab stay as they are.
void PrintMailSettingsScreen::showDocumentSettings(const DocumentMailSettings& s)
{
    setCopies(confirmationCopies_, s.confirmationCopies);
    setCopies(invoiceCopies_, s.invoiceCopies);
    setCopies(deliveryNoteCopies_, s.deliveryNoteCopies);
    setCopies(quoteCopies_, s.quoteCopies);
    setCopies(creditNoteCopies_, s.creditNoteCopies);
    confirmationText_->setPlainText(s.confirmationText);
    invoiceText_->setPlainText(s.invoiceText);
    quoteText_->setPlainText(s.quoteText);
    creditNoteText_->setPlainText(s.creditNoteText);
    confirmationSubject_->setText(s.confirmationSubject);
    invoiceSubject_->setText(s.invoiceSubject);
    quoteSubject_->setText(s.quoteSubject);
    creditNoteSubject_->setText(s.creditNoteSubject);
    confirmationOccasion_->setChecked(s.confirmationOccasion);
    invoiceOccasion_->setChecked(s.invoiceOccasion);
    quoteOccasion_->setChecked(s.quoteOccasion);
    creditNoteOccasion_->setChecked(s.creditNoteOccasion);
    hideItemNumber_->setChecked(s.hideItemNumber);
    hideFooter_->setChecked(s.hideFooter);
}

// A copies field whose copiesIn gives no value is read as 0. save runs fieldProblem before this,
// so invalid copies text never reaches the store this way.
DocumentMailSettings PrintMailSettingsScreen::documentSettings() const
{
    DocumentMailSettings s;
    s.confirmationCopies = copiesIn(confirmationCopies_).value_or(0);
    s.invoiceCopies = copiesIn(invoiceCopies_).value_or(0);
    s.deliveryNoteCopies = copiesIn(deliveryNoteCopies_).value_or(0);
    s.quoteCopies = copiesIn(quoteCopies_).value_or(0);
    s.creditNoteCopies = copiesIn(creditNoteCopies_).value_or(0);
    s.confirmationText = confirmationText_->toPlainText();
    s.invoiceText = invoiceText_->toPlainText();
    s.quoteText = quoteText_->toPlainText();
    s.creditNoteText = creditNoteText_->toPlainText();
    s.confirmationSubject = confirmationSubject_->text();
    s.invoiceSubject = invoiceSubject_->text();
    s.quoteSubject = quoteSubject_->text();
    s.creditNoteSubject = creditNoteSubject_->text();
    s.confirmationOccasion = confirmationOccasion_->isChecked();
    s.invoiceOccasion = invoiceOccasion_->isChecked();
    s.quoteOccasion = quoteOccasion_->isChecked();
    s.creditNoteOccasion = creditNoteOccasion_->isChecked();
    s.hideItemNumber = hideItemNumber_->isChecked();
    s.hideFooter = hideFooter_->isChecked();
    return s;
}

// The copies fields are checked before the subjects, in the order they appear on screen, and only
// the first problem is returned. The labels are UTF-8 literals because they contain æ and ø, so
// they are converted with fromUtf8.
std::optional<QString> PrintMailSettingsScreen::fieldProblem() const
{
    const std::pair<QLineEdit*, const char*> fields[] = {
        {confirmationCopies_, "Ordrebekræftelse"}, {invoiceCopies_, "Faktura"}, {deliveryNoteCopies_, "Følgeseddel"},
        {quoteCopies_, "Tilbud"},                  {creditNoteCopies_, "Kreditnota"},
    };
    for (const auto& [edit, label] : fields)
        if (std::optional<QString> problem =
                vardolin::copiesProblem(edit, QStringLiteral("Antal ark, %1").arg(QString::fromUtf8(label))))
            return problem;
    const std::pair<QLineEdit*, const char*> subjects[] = {
        {confirmationSubject_, "Emne ordre Email"}, {invoiceSubject_, "Emne Faktura Email"},
        {quoteSubject_, "Emne Tilbud Email"},       {creditNoteSubject_, "Emne Kreditnota Email"},
    };
    // The subject edits take text of any length. This is where a subject longer than
    // mailSubjectMaxLength (250) is caught.
    for (const auto& [edit, label] : subjects)
        if (std::optional<QString> problem =
                textLengthProblem(QString::fromUtf8(label), edit->text(), mailSubjectMaxLength))
            return problem;
    return std::nullopt;
}

// On a field problem the view switches to tab 0, where every checked field lives, and nothing is
// written.
void PrintMailSettingsScreen::save()
{
    if (const std::optional<QString> problem = fieldProblem()) {
        tabs_->setCurrentIndex(0);
        prompter_.information(screenTitle, *problem);
        return;
    }
    const DocumentMailSettings settings = documentSettings();
    QString errorText;
    bool saved = false;
    // When runAction returns false nothing more is shown here. errorText is shown only when the
    // save itself returned false.
    if (!runAction(prompter_, [&] { saved = savePrintMailSettings(db_, settings, settingsPath_, account_, &errorText); }))
        return;
    if (!saved)
        prompter_.error(screenTitle, errorText);
}

} // namespace vardolin
