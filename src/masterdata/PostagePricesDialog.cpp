/*
 * Builds the "Ret Postpriser" dialog: a table view over a PostagePricesModel, where each cell edit
 * goes to the model's setData and is written there. A delegate caps each editor's length at the
 * model's column limit, so what can be typed matches what setData accepts. The model is filled
 * only once the view is fully set up.
 */
#include "masterdata/PostagePricesDialog.h"

#include "masterdata/PostagePricesModel.h"
#include "shell/LabelledField.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// Editors that take no more characters than their column holds.
class LengthDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base delegate builds the usual editor, which is then limited when it is a line edit; any
    // other editor is returned unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            limitLength(edit, PostagePricesModel::maxLength(index.column()));
        return editor;
    }
};

} // namespace

PostagePricesDialog::PostagePricesDialog(Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , model_(new PostagePricesModel(db, prompter, this))
    , grid_(new QTableView(this))
{
    setWindowTitle(QStringLiteral("Ret Postpriser"));
    setObjectName(QStringLiteral("PostagePricesDialog"));
    resize(520, 520);
    grid_->setModel(model_);
    // The grid is the delegate's parent, so the delegate is deleted with it.
    grid_->setItemDelegate(new LengthDelegate(grid_));
    grid_->setAccessibleName(QStringLiteral("Postpriser"));
    grid_->verticalHeader()->setVisible(false);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing start an edit on the current cell without a double-click.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->resizeSection(PostagePricesModel::PostCodeColumn, 90);
    grid_->horizontalHeader()->resizeSection(PostagePricesModel::TownColumn, 260);
    // The price column, which is last, takes the remaining width.
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    model_->reload();
}

} // namespace vardolin
