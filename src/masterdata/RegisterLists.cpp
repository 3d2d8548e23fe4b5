/*
 * Builds the shared parts of the register screens: keyed lists whose zero-width first column holds
 * each line's row id under Qt::UserRole, labelled fields with a length limit, and SQL helpers that
 * select, insert and update rows by id. A line added with addKeyedLine is read back by lineId or
 * selectedLineId, so these must agree on column 0 and the role. KeyedListScreen turns a
 * double-click into its opened signal carrying that id. RegisterEditorScreen gathers fields into
 * two form columns and lays out the body when layOut is called.
 */
#include "masterdata/RegisterLists.h"

#include "masterdata/LabelledField.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"

#include <QLabel>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

QTreeWidget* makeKeyedList(QWidget* parent, int columns, const QStringList& headers, const QString& accessibleName)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(columns);
    if (headers.isEmpty())
        list->setHeaderHidden(true);
    else
        list->setHeaderLabels(headers);
    // The minimum section size is set to 0 first so that column 0 can shrink to zero width; the
    // Fixed mode keeps the user from widening it.
    list->header()->setMinimumSectionSize(0);
    list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list->header()->resizeSection(0, 0);
    list->header()->setStretchLastSection(true);
    // The list is flat, with no tree decoration.
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lines are never edited in the list; editing is done through the screens' own fields.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAccessibleName(accessibleName);
    return list;
}

QTreeWidgetItem* addKeyedLine(QTreeWidget* list, const QStringList& texts, qint64 id)
{
    // The caption " " fills the zero-width column ahead of texts, so each text's column is its
    // index plus one; for example, texts[0] goes in column 1.
    auto* item = new QTreeWidgetItem(list, QStringList{QStringLiteral(" ")} + texts);
    // The id is stored on column 0 under Qt::UserRole, which is where lineId reads it.
    item->setData(0, Qt::UserRole, id);
    return item;
}

qint64 lineId(const QTreeWidgetItem* item)
{
    // A line with no stored id gives 0.
    return item->data(0, Qt::UserRole).toLongLong();
}

std::optional<qint64> selectedLineId(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // With single selection there is at most one selected line, and the first one is taken.
    return lineId(selected.first());
}

QLineEdit* addField(QWidget* parent, QFormLayout* form, const QString& label, int maxLength)
{
    auto* field = new QLineEdit(parent);
    limitLength(field, maxLength);
    field->setMinimumWidth(220);
    form->addRow(labelFor(label, field), field);
    return field;
}

KeyedListScreen::KeyedListScreen(const QString& caption, const QString& objectName, int columns,
                                 const QStringList& headers, const QString& accessibleName, QWidget* parent)
    : ScreenPanel(centred(caption), parent)
{
    setObjectName(objectName);
    list_ = makeKeyedList(body(), columns, headers, accessibleName);
    // This layout fills the body, so subclasses add their widgets below the list through
    // bodyLayout().
    bodyLayout_ = new QVBoxLayout(body());
    bodyLayout_->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            Q_EMIT opened(lineId(item));
    });
}

RegisterEditorScreen::RegisterEditorScreen(const QString& caption, const QString& objectName, QWidget* parent)
    : ScreenPanel(centred(caption), parent)
{
    setObjectName(objectName);
    // fields_ goes into no layout until layOut puts it and the buttons into the body's layout, so
    // layOut is called after the fields have been added.
    fields_ = new QWidget(body());
    left_ = new QFormLayout;
    right_ = new QFormLayout;
    auto* columns = new QHBoxLayout(fields_);
    columns->addLayout(left_);
    columns->addSpacing(24);
    columns->addLayout(right_);
}

QLineEdit* RegisterEditorScreen::leftField(const QString& label, int maxLength)
{
    return addField(fields_, left_, label, maxLength);
}

QLineEdit* RegisterEditorScreen::rightField(const QString& label, int maxLength)
{
    return addField(fields_, right_, label, maxLength);
}

void RegisterEditorScreen::layOut(const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(body());
    // The fields are aligned left rather than stretched across the body, and the trailing stretch
    // keeps them at the top.
    layout->addWidget(fields_, 0, Qt::AlignLeft);
    layout->addLayout(row);
    layout->addStretch(1);
}

QSqlQuery selectById(Database& db, const QString& selectColumns, qint64 id)
{
    // selectColumns has no WHERE clause, so the id filter is added here.
    return db.exec(selectColumns + QStringLiteral(" WHERE ID = ?"), {id});
}

qint64 insertRow(Database& db, const QString& insert, const QVariantList& values)
{
    db.exec(insert, values);
    // The id is taken from the database's last insert, after the statement has run.
    return db.lastInsertId();
}

void updateById(Database& db, const QString& update, QVariantList values, qint64 id)
{
    // values is taken by value, so the id is appended to a copy and becomes the last bound value,
    // matching "WHERE ID = ?".
    values << id;
    db.exec(update, values);
}

} // namespace vardolin
