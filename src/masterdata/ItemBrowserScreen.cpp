/*
 * Item browser and item group editor. The browser shows either item groups or items in one
 * twelve-column keyed list, swapping its header captions with the mode, and selects the first row
 * after each fill. A double-click emits `opened`, and the Delete key emits `deleteRequested`, each
 * with the line's id. The group editor pairs a three-column group list with name and number fields
 * and four buttons, each forwarded to its own signal.
 */
#include "masterdata/ItemBrowserScreen.h"

#include "masterdata/RegisterLists.h"
#include "shell/LabelledField.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// Must match the twelve captions of itemCaptions: an empty first caption followed by eleven named
// columns.
constexpr int browserColumns = 12;

// Built once on first use and shared by the constructor and showItems.
const QStringList& itemCaptions()
{
    static const QStringList captions{
        QString(),           QStringLiteral("VareNr"), QStringLiteral("Varenavn"),   QStringLiteral("Pris"),
        QStringLiteral("Antal"), QStringLiteral("Moms %"), QStringLiteral("Leverandør"), QStringLiteral("Vis på web"),
        QStringLiteral("Billed"), QStringLiteral("Indkøbspris"), QStringLiteral("Placering"), QStringLiteral("Fragt")};
    return captions;
}

} // namespace

ItemBrowserScreen::ItemBrowserScreen(QWidget* parent)
    : ScreenPanel(QString(), parent)
{
    setObjectName(QStringLiteral("ItemListScreen"));
    list_ = makeKeyedList(body(), browserColumns, itemCaptions(), QStringLiteral("Vare liste"));
    // Without a stretching last section, the fixed widths given to VareNr (110) and Varenavn (260)
    // hold.
    list_->header()->setStretchLastSection(false);
    list_->header()->resizeSection(1, 110);
    list_->header()->resizeSection(2, 260);
    // Delete-key presses on the list reach eventFilter only through this filter.
    list_->installEventFilter(this);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            Q_EMIT opened(lineId(item));
    });
}

void ItemBrowserScreen::showGroups(const QList<ItemGroupRecord>& groups, const QString& caption)
{
    mode_ = ItemBrowserMode::Groups;
    setCaption(caption);
    fillKeyedList(list_, groups, [](const ItemGroupRecord& g) { return QStringList{g.nr, g.name}; });
    // Twelve empty captions, of which only columns 1 and 2 are named; the rest stay blank, because
    // groups fill just two columns.
    QStringList captions(browserColumns);
    captions[1] = QStringLiteral("VareNr");
    captions[2] = QStringLiteral("Gruppenavn");
    list_->setHeaderLabels(captions);
    selectFirst();
}

void ItemBrowserScreen::showItems(const QList<ItemListRow>& items, const QString& caption,
                                  const QString& noPriceText)
{
    mode_ = ItemBrowserMode::Items;
    setCaption(caption);
    // Webvis "1" (after trimming) shows Ja and anything else Nej; foto "1" shows the picture name
    // and anything else a single space.
    fillKeyedList(list_, items, [&](const ItemListRow& r) {
        return QStringList{r.vnr,
                           r.vnavn,
                           itemListPrice(r.price1, noPriceText),
                           r.antal,
                           r.moms,
                           r.levnr,
                           r.webvis.trimmed() == QLatin1String("1") ? QStringLiteral("Ja") : QStringLiteral("Nej"),
                           r.foto.trimmed() == QLatin1String("1") ? r.picnavn : QStringLiteral(" "),
                           r.indpris,
                           r.plasnr,
                           r.fragt};
    });
    // Restores the item captions, which showGroups overwrote.
    list_->setHeaderLabels(itemCaptions());
    selectFirst();
}

void ItemBrowserScreen::selectFirst()
{
    // On an empty list, focus and selection are left as they were.
    if (list_->topLevelItemCount() == 0)
        return;
    list_->setFocus();
    list_->setCurrentItem(list_->topLevelItem(0));
    list_->topLevelItem(0)->setSelected(true);
}

bool ItemBrowserScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            if (const std::optional<qint64> id = selectedLineId(list_))
                Q_EMIT deleteRequested(*id);
            // Delete is consumed even when no line is selected, so the list never handles it
            // itself; all other events go to the base filter.
            return true;
        }
    }
    return ScreenPanel::eventFilter(watched, event);
}

ItemGroupScreen::ItemGroupScreen(const LanguageTexts* texts, QWidget* parent)
    : ScreenPanel(centred(numberedText(texts, 176, QStringLiteral("vare gruppe"))), parent)
{
    setObjectName(QStringLiteral("ItemGroupEditorScreen"));
    // Three columns and no captions.
    list_ = makeKeyedList(body(), 3, {}, QStringLiteral("Varegrupper"));
    list_->header()->resizeSection(1, 90);
    auto* fields = new QFormLayout;
    // Input lengths follow the itemGroup column limits.
    name_ = addField(body(), fields, QStringLiteral("Gruppenavn"), itemGroupLength::name);
    number_ = addField(body(), fields, QStringLiteral("GruppeNr."), itemGroupLength::nr);
    auto* save = new QPushButton(numberedText(texts, 104, QStringLiteral("Gem")), body());
    auto* cancel = new QPushButton(numberedText(texts, 91, QStringLiteral("Anullere")), body());
    edit_ = new QPushButton(numberedText(texts, 597, QStringLiteral("Ret")), body());
    auto* remove = new QPushButton(numberedText(texts, 605, QStringLiteral("Slet")), body());
    auto* buttons = new QHBoxLayout;
    // Buttons run left to right as save, cancel, edit, delete; the stretch keeps them packed to
    // the left.
    for (QPushButton* b : {save, cancel, edit_, remove})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(buttons);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(list_, 1);
    // The list and the field column share the width equally.
    layout->addLayout(right, 1);

    connect(save, &QPushButton::clicked, this, &ItemGroupScreen::saveClicked);
    connect(cancel, &QPushButton::clicked, this, &ItemGroupScreen::cancelClicked);
    connect(edit_, &QPushButton::clicked, this, &ItemGroupScreen::editClicked);
    connect(remove, &QPushButton::clicked, this, &ItemGroupScreen::deleteClicked);
}

// Only the list is refilled; the fields and the edit button keep their state.
void ItemGroupScreen::fill(const QList<ItemGroupRecord>& groups)
{
    fillKeyedList(list_, groups, [](const ItemGroupRecord& g) { return QStringList{g.nr, g.name}; });
}

QString ItemGroupScreen::name() const
{
    return name_->text();
}

QString ItemGroupScreen::number() const
{
    return number_->text();
}

void ItemGroupScreen::setFields(const QString& name, const QString& number)
{
    name_->setText(name);
    number_->setText(number);
}

// edit_ is kept as a member so its enabled state can be set here and read back by editEnabled.
void ItemGroupScreen::setEditEnabled(bool enabled)
{
    edit_->setEnabled(enabled);
}

bool ItemGroupScreen::editEnabled() const
{
    return edit_->isEnabled();
}

} // namespace vardolin
