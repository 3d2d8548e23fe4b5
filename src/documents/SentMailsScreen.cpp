/*
 * Lists logged mails in a four-column table backed by SentMailModel and shows the chosen mail
 * beside it. open() reloads the rows, shows or hides the empty note, clears the detail pane and
 * makes the first row current. The selection model's currentRowChanged then drives showRow, which
 * reads the full mail by id and fills the labels, text browser and file box. A click on a link in
 * the text goes to openLink. A double-click on the file box, caught in eventFilter, goes to
 * openFile. Each database read runs through runAction with the prompter, and a read that fails
 * leaves the old list or a cleared pane.
 */
#include "documents/SentMailsScreen.h"

#include "platform/ShellOpener.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString screenTitle = QStringLiteral("Sendte mails");

} // namespace

void SentMailModel::setRows(QList<SentMailListRow> rows)
{
    // A full reset makes attached views drop their current index and selection and fetch
    // everything again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int SentMailModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table, so a valid parent has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int SentMailModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant SentMailModel::data(const QModelIndex& index, int role) const
{
    // Only the display role is served, and a row beyond rows_ gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    const SentMailListRow& row = rows_.at(index.row());
    switch (index.column()) {
    case 0: return row.date.toString(QStringLiteral("dd-MM-yyyy"));
    case 1: return row.account;
    case 2: return row.to;
    case 3: return row.subject;
    default: return {};
    }
}

QVariant SentMailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("Dato");
    case 1: return QStringLiteral("Konto");
    case 2: return QStringLiteral("Til");
    case 3: return QStringLiteral("Emne");
    default: return {};
    }
}

SentMailsScreen::SentMailsScreen(Database& db, Prompter& prompter, ShellOpener& opener, QString programFolder,
                                 QWidget* parent)
    : ScreenPanel(centred(screenTitle), parent)
    , db_(db)
    , prompter_(prompter)
    , opener_(opener)
    , programFolder_(std::move(programFolder))
{
    setObjectName(QStringLiteral("SentMailsScreen"));
    model_ = new SentMailModel(this);
    grid_ = new QTableView(body());
    grid_->setModel(model_);
    grid_->setAccessibleName(screenTitle);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Rows are the font's line height plus 6 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->resizeSection(0, 90);
    grid_->horizontalHeader()->resizeSection(1, 180);
    grid_->horizontalHeader()->resizeSection(2, 180);
    // The note is a child of the viewport, so it sits at the grid's top-left over the empty table.
    // open() toggles its visibility.
    empty_ = new QLabel(QStringLiteral("<Ingen Data at vise>"), grid_->viewport());
    // Plain text makes the angle brackets show literally instead of being taken as a tag.
    empty_->setTextFormat(Qt::PlainText);
    empty_->move(8, 8);
    empty_->adjustSize();

    subject_ = new QLabel(body());
    QFont bold = subject_->font();
    bold.setBold(true);
    subject_->setFont(bold);
    account_ = new QLabel(body());
    sent_ = new QLabel(body());
    to_ = new QLabel(body());
    // Subjects and addresses come from the database and are shown as plain text, never as rich
    // text.
    for (QLabel* label : {subject_, account_, sent_, to_})
        label->setTextFormat(Qt::PlainText);
    subject_->setAccessibleName(QStringLiteral("Emne"));
    account_->setAccessibleName(QStringLiteral("Konto"));
    sent_->setAccessibleName(QStringLiteral("Sendt"));
    to_->setAccessibleName(QStringLiteral("Til"));

    text_ = new QTextBrowser(body());
    // With both link-following switches off, the browser never navigates by itself. Every click
    // arrives at openLink through anchorClicked.
    text_->setOpenLinks(false);
    text_->setOpenExternalLinks(false);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setAccessibleName(QStringLiteral("Tekst"));
    connect(text_, &QTextBrowser::anchorClicked, this, &SentMailsScreen::openLink);

    file_ = new QLineEdit(body());
    file_->setReadOnly(true);
    file_->setToolTip(QStringLiteral("Dobbeltklik for at åbne filen"));
    // The box is read-only, so the double-click is caught here through eventFilter.
    file_->installEventFilter(this);
    auto* fileLabel = labelFor(QStringLiteral("Vedhæftet fil"), file_);

    auto* mail = new QVBoxLayout;
    mail->addWidget(subject_);
    mail->addWidget(account_);
    mail->addWidget(sent_);
    mail->addWidget(to_);
    mail->addWidget(text_, 1);
    mail->addWidget(fileLabel);
    mail->addWidget(file_);
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(grid_, 3);
    layout->addLayout(mail, 2);

    // Connected after setModel so the selection model exists. An invalid current index maps to -1,
    // which only clears the pane.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showRow(current.isValid() ? current.row() : -1); });
}

void SentMailsScreen::open()
{
    QList<SentMailListRow> rows;
    // If the read does not succeed, the old rows and pane stay as they were.
    if (!runAction(prompter_, [&] { rows = readSentMailList(db_); }))
        return;
    model_->setRows(std::move(rows));
    empty_->setVisible(model_->rowCount() == 0);
    // Clearing first leaves the pane blank for an empty list. For a non-empty one, setting row 0
    // current triggers showRow through the selection signal.
    clearMail();
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
}

void SentMailsScreen::clearMail()
{
    subject_->clear();
    account_->clear();
    sent_->clear();
    to_->clear();
    text_->clear();
    file_->clear();
}

void SentMailsScreen::showRow(int row)
{
    clearMail();
    // A row of -1 or one out of range leaves the pane cleared.
    if (row < 0 || row >= model_->rowCount())
        return;
    std::optional<SentMail> mail;
    // The id comes from the model's row. A failed read or a vanished mail leaves the pane cleared.
    if (!runAction(prompter_, [&] { mail = readSentMail(db_, model_->rows().at(row).id); }) || !mail)
        return;
    subject_->setText(mail->subject);
    account_->setText(mail->account);
    sent_->setText(sentMailSentText(*mail));
    to_->setText(sentMailToText(*mail));
    text_->setHtml(QString(67, QLatin1Char('-')) + QStringLiteral("<br>") + sentMailBodyHtml(mail->body));
    file_->setText(sentMailFileText(*mail));
}

void SentMailsScreen::openFile()
{
    // The box text is resolved against data/log below the program folder unless it is already
    // absolute. An empty box does nothing.
    const QString path = sentMailFilePath(file_->text(), programFolder_);
    if (path.isEmpty())
        return;
    // Whether the file exists is checked at the moment of the double-click, not when the mail was
    // shown.
    if (!QFileInfo(path).isFile()) {
        prompter_.information(screenTitle, QStringLiteral("Filen %1 findes ikke.").arg(path));
        return;
    }
    if (!opener_.open(QUrl::fromLocalFile(path)))
        prompter_.error(screenTitle, QStringLiteral("Filen %1 kunne ikke åbnes.").arg(path));
}

void SentMailsScreen::openLink(const QUrl& url)
{
    // Links with a refused scheme only produce a message naming the link.
    if (!isOpenableMailLink(url)) {
        prompter_.information(screenTitle, QStringLiteral("Linket %1 kan ikke åbnes herfra.").arg(url.toString()));
        return;
    }
    prompter_.information(screenTitle, url.toString());
    opener_.open(url);
}

bool SentMailsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The double-click is consumed. Every other event goes to the base filter.
    if (watched == file_ && event->type() == QEvent::MouseButtonDblClick) {
        openFile();
        return true;
    }
    return ScreenPanel::eventFilter(watched, event);
}

} // namespace vardolin
