/*
 * Runs the postage prices part of the settings screen: a list of every post code and three fields
 * for editing one of them. A double-click loads that row by id into the fields and keeps the id in
 * openId_. save writes the fields back to that id and closes the line, while "Ny Postpris" adds
 * what is typed as a new row. setEditing keeps the buttons in step with whether a line is open,
 * and each successful write refills the list from the database. "Ret alle" opens a non-modal grid
 * dialog, and closing it refills the list.
 */
#include "masterdata/PostagePricesPanel.h"

#include "masterdata/PostagePrices.h"
#include "masterdata/PostagePricesDialog.h"
#include "masterdata/PostagePricesModel.h"
#include "masterdata/RegisterLists.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString messageCaption = QStringLiteral("Postpriser");
// The save button's caption is looked up by this id in the language texts.
constexpr int saveCaptionText = 104;

} // namespace

PostagePricesPanel::PostagePricesPanel(Database& db, Prompter& prompter, const LanguageTexts& texts,
                                       QWidget* parent)
    : QWidget(parent)
    , db_(db)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("PostagePricesPanel"));
    setAccessibleName(QStringLiteral("Postpriser"));
    // There are four columns: the zero-width keyed column, then code, town and price, so the price
    // is column 3.
    list_ = makeKeyedList(this, 4, {QString(), QStringLiteral("Postnr"), QStringLiteral("By"), QStringLiteral("Pris")},
                          QStringLiteral("Postpriser"));
    // Sections 1 and 2 are the code and the town; the price, which is last, stretches.
    list_->header()->resizeSection(1, 80);
    list_->header()->resizeSection(2, 200);
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->setMinimumWidth(400);

    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    // The field lengths come from postageLength, the same limits the grid's editors use.
    postCode_ = addField(fields, form, QStringLiteral("Postnr."), postageLength::postCode);
    town_ = addField(fields, form, QStringLiteral("Post navn"), postageLength::town);
    price_ = addField(fields, form, QStringLiteral("Post Pris"), postageLength::price);
    price_->setAlignment(Qt::AlignRight);

    save_ = new QPushButton(texts.textById(saveCaptionText), this);
    new_ = new QPushButton(QStringLiteral("Ny Postpris"), this);
    editAll_ = new QPushButton(QStringLiteral("Ret alle"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(new_);
    buttons->addWidget(editAll_);
    buttons->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addWidget(fields);
    side->addLayout(buttons);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(side);

    // The panel starts with no line open, so save stays disabled until a double-click.
    setEditing(false);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            open(lineId(item));
    });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(new_, &QPushButton::clicked, this, [this] { addNew(); });
    connect(editAll_, &QPushButton::clicked, this, [this] { editAll(); });
}

void PostagePricesPanel::setEditing(bool editing)
{
    save_->setEnabled(editing);
    new_->setEnabled(!editing);
    editAll_->setEnabled(!editing);
}

void PostagePricesPanel::clearFields()
{
    postCode_->clear();
    town_->clear();
    price_->clear();
}

void PostagePricesPanel::prepareForShow()
{
    // A line left open when the screen was left is closed: its save would
    // write a row the user no longer looks at.
    openId_ = 0;
    clearFields();
    setEditing(false);
    fill();
}

void PostagePricesPanel::fill()
{
    QList<PostagePrice> prices;
    runAction(prompter_, [&] { prices = loadPostagePrices(db_); });
    // Unlike fillKeyedList, this also right-aligns each line's price column (column 3).
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const PostagePrice& p : prices) {
        QTreeWidgetItem* line = addKeyedLine(list_, {p.postCode, p.town, postagePriceText(p.price)}, p.id);
        line->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    list_->setUpdatesEnabled(true);
}

void PostagePricesPanel::open(qint64 id)
{
    std::optional<PostagePrice> price;
    if (!runAction(prompter_, [&] { price = postagePriceById(db_, id); }) || !price)
        return;
    openId_ = id;
    postCode_->setText(price->postCode);
    town_->setText(price->town);
    price_->setText(postagePriceFieldText(price->price));
    setEditing(true);
}

void PostagePricesPanel::save()
{
    const PostagePriceInput input{postCode_->text(), town_->text(), price_->text()};
    std::optional<PostageRefusal> refusal;
    if (!runAction(prompter_, [&] { refusal = savePostagePrice(db_, openId_, input); }))
        return;
    if (refusal == PostageRefusal::NoPostCode)
        return;
    if (refusal) {
        // The typed price is passed so that a BadPrice message names its exact range problem.
        prompter_.information(messageCaption, postageRefusalText(*refusal, input.price));
        return;
    }
    clearFields();
    // An openId_ of 0 means no line is open.
    openId_ = 0;
    setEditing(false);
    fill();
}

void PostagePricesPanel::addNew()
{
    const PostagePriceInput input{postCode_->text(), town_->text(), price_->text()};
    std::optional<PostageRefusal> refusal;
    // No newId is requested; the new row appears when the list is refilled.
    if (!runAction(prompter_, [&] { refusal = addPostagePrice(db_, input); }))
        return;
    if (refusal) {
        prompter_.information(messageCaption, postageRefusalText(*refusal, input.price));
        return;
    }
    // setEditing is not needed here: "Ny Postpris" is enabled only while no line is open, so the
    // buttons are already in the right state.
    clearFields();
    fill();
}

void PostagePricesPanel::editAll()
{
    // dialog_ is a QPointer, so it becomes null once the dialog deletes itself on close, and a
    // fresh dialog is then built.
    if (!dialog_) {
        // The dialog is parented to the window, not to the panel.
        dialog_ = new PostagePricesDialog(db_, prompter_, window());
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        // The list shows what was changed in the grid once it is closed.
        connect(dialog_, &QDialog::finished, this, [this] { fill(); });
    } else {
        // A dialog that is still open is reloaded, to show rows added or saved from the panel in
        // the meantime.
        dialog_->model()->reload();
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

} // namespace vardolin
