/*
 * Translates a form's visible texts, and those of every object below it, through
 * LanguageTexts::translateCaption. translateForm handles the window title and then hands over to
 * translateComponents. That builds a FormTranslator, which walks the object tree depth first: each
 * object's actions, then its children. A visited set means an action shared by several widgets, or
 * a menu reached both as a child and through its action, is handled once. Item views pass their
 * models to translateDBGrid, and a second set stops a model shared by views from being translated
 * twice.
 */
#include "shell/Texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QTabBar>
#include <QToolBox>
#include <QTreeWidget>
#include <QWidget>

namespace vardolin {

namespace {

// Applies `translate` to a text and writes it back only when it changed, so
// that texts Qt derives (an action's tool tip from its text) stay derived.
template <typename Get, typename Set>
void translateProperty(const LanguageTexts& texts, Get get, Set set)
{
    const QString before = get();
    const QString after = texts.translateCaption(before);
    if (after != before)
        set(after);
}

class FormTranslator {
public:
    explicit FormTranslator(const LanguageTexts& texts) : texts_(texts) {}

    // The owner's components: its actions and children, however deeply
    // nested, but not the owner itself.
    void walkComponents(QObject* owner)
    {
        // The owner is marked seen first, so that an action or child leading back to it cannot
        // make the walk translate the owner's own texts.
        seen_.insert(owner);
        if (auto* widget = qobject_cast<QWidget*>(owner)) {
            for (QAction* action : widget->actions())
                walk(action);
        }
        for (QObject* child : owner->children())
            walk(child);
    }

private:
    void walk(QObject* object)
    {
        // The seen set ends any loop through actions and children, and it skips objects reached a
        // second way.
        if (!object || seen_.contains(object))
            return;
        seen_.insert(object);

        if (auto* action = qobject_cast<QAction*>(object))
            translateAction(action);
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            translateWidget(widget);
            // Actions shown by a widget may belong to another object.
            for (QAction* action : widget->actions())
                walk(action);
        }
        for (QObject* child : object->children())
            walk(child);
    }

    void translateAction(QAction* action)
    {
        translateProperty(texts_, [&] { return action->text(); },
                          [&](const QString& t) { action->setText(t); });
        translateProperty(texts_, [&] { return action->iconText(); },
                          [&](const QString& t) { action->setIconText(t); });
        translateProperty(texts_, [&] { return action->toolTip(); },
                          [&](const QString& t) { action->setToolTip(t); });
        translateProperty(texts_, [&] { return action->statusTip(); },
                          [&](const QString& t) { action->setStatusTip(t); });
        // A submenu's menu need not be a child of its action; walking it here still reaches its
        // title and the texts of its own actions.
        if (QMenu* menu = action->menu<QMenu*>())
            walk(menu);
    }

    void translateWidget(QWidget* widget)
    {
        translateProperty(texts_, [&] { return widget->toolTip(); },
                          [&](const QString& t) { widget->setToolTip(t); });
        translateProperty(texts_, [&] { return widget->accessibleName(); },
                          [&](const QString& t) { widget->setAccessibleName(t); });

        // Only the first matching class is translated. Tree and list widgets are tested before the
        // generic item-view branch, so their items go through the item API and their model is
        // never passed to translateDBGrid.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            translateProperty(texts_, [&] { return label->text(); },
                              [&](const QString& t) { label->setText(t); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            translateProperty(texts_, [&] { return button->text(); },
                              [&](const QString& t) { button->setText(t); });
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            translateProperty(texts_, [&] { return group->title(); },
                              [&](const QString& t) { group->setTitle(t); });
        } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
            translateProperty(texts_, [&] { return menu->title(); },
                              [&](const QString& t) { menu->setTitle(t); });
            // A menu's title is its menu action's text. Marking that action seen stops a later
            // walk through a parent's actions from translating the title a second time.
            seen_.insert(menu->menuAction());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            // Tabs are addressed by index, and a tab with no tool tip gives an empty string.
            for (int i = 0; i < tabs->count(); ++i) {
                translateProperty(texts_, [&] { return tabs->tabText(i); },
                                  [&](const QString& t) { tabs->setTabText(i, t); });
                translateProperty(texts_, [&] { return tabs->tabToolTip(i); },
                                  [&](const QString& t) { tabs->setTabToolTip(i, t); });
            }
        } else if (auto* toolBox = qobject_cast<QToolBox*>(widget)) {
            for (int i = 0; i < toolBox->count(); ++i) {
                translateProperty(texts_, [&] { return toolBox->itemText(i); },
                                  [&](const QString& t) { toolBox->setItemText(i, t); });
                translateProperty(texts_, [&] { return toolBox->itemToolTip(i); },
                                  [&](const QString& t) { toolBox->setItemToolTip(i, t); });
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                translateProperty(texts_, [&] { return combo->itemText(i); },
                                  [&](const QString& t) { combo->setItemText(i, t); });
            }
        } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            translateTree(tree);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                translateProperty(texts_, [&] { return item->text(); },
                                  [&](const QString& t) { item->setText(t); });
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            // A header view shares its table's model; the table translates it.
            if (!qobject_cast<QHeaderView*>(view))
                translateModel(view->model());
        }
    }

    void translateTree(QTreeWidget* tree)
    {
        // The header item has no children worth walking, so only its columns are translated.
        if (QTreeWidgetItem* header = tree->headerItem())
            translateItem(header, false);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            translateItem(tree->topLevelItem(i), true);
    }

    void translateItem(QTreeWidgetItem* item, bool withChildren)
    {
        // Every column of every item is translated; for example, an item with three columns has
        // texts 0, 1 and 2 translated.
        for (int column = 0; column < item->columnCount(); ++column) {
            translateProperty(texts_, [&] { return item->text(column); },
                              [&](const QString& t) { item->setText(column, t); });
        }
        if (withChildren) {
            for (int i = 0; i < item->childCount(); ++i)
                translateItem(item->child(i), true);
        }
    }

    void translateModel(QAbstractItemModel* model)
    {
        // If two views share one model, only the first call translates it. A second call would
        // feed already translated headers back into translateCaption.
        if (model && !translatedModels_.contains(model)) {
            translatedModels_.insert(model);
            texts_.translateDBGrid(model);
        }
    }

    // The translator lives only inside translateComponents, so this reference never outlives the
    // LanguageTexts it was made from.
    const LanguageTexts& texts_;
    QSet<QObject*> seen_;
    QSet<QAbstractItemModel*> translatedModels_;
};

} // namespace

void LanguageTexts::translateDBGrid(QAbstractItemModel* model) const
{
    if (!model)
        return;
    // Each column's horizontal header is tried for its display text and its tool tip. A role
    // holding no string, such as an unset header, is skipped.
    for (int column = 0; column < model->columnCount(); ++column) {
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
            const QVariant value = model->headerData(column, Qt::Horizontal, role);
            if (value.typeId() != QMetaType::QString)
                continue;
            const QString before = value.toString();
            const QString after = translateCaption(before);
            if (after != before)
                model->setHeaderData(column, Qt::Horizontal, after, role);
        }
        // A pick list is a QStringList in its own header role. translateStrings changes the copy
        // in place, and it is written back only when some entry changed.
        const QVariant pickList = model->headerData(column, Qt::Horizontal, PickListRole);
        if (pickList.typeId() == QMetaType::QStringList) {
            QStringList items = pickList.toStringList();
            translateStrings(items);
            if (items != pickList.toStringList())
                model->setHeaderData(column, Qt::Horizontal, items, PickListRole);
        }
    }
}

void LanguageTexts::translateDBGrid(QAbstractItemView* view) const
{
    if (view)
        translateDBGrid(view->model());
}

void LanguageTexts::translateComponents(QObject* owner) const
{
    if (!owner)
        return;
    // Each call builds a fresh translator with empty sets, so calling it twice on one form
    // translates the texts again.
    FormTranslator(*this).walkComponents(owner);
}

void LanguageTexts::translateForm(QWidget* form) const
{
    if (!form)
        return;
    // The window title is translated here because walkComponents leaves the owner itself
    // untouched.
    const QString title = translateCaption(form->windowTitle());
    if (title != form->windowTitle())
        form->setWindowTitle(title);
    translateComponents(form);
}

} // namespace vardolin
