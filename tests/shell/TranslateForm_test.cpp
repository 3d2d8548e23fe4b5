/*
 * Checks that a language table loaded from numbered lines replaces `%N` references in a whole
 * widget tree, and leaves other text alone. `danish` builds the table, and `SampleForm` builds a
 * dialog whose texts are mostly references. Each test then calls `translateForm`,
 * `translateComponents` or `translateDBGrid` and reads the texts back. A reference can carry a
 * fallback after a bar (`%3|Navn`) or a trailing dot that asks for a dotted leader. Non-numeric
 * references, a bare `%` and plain text must come through unchanged, and a second translation must
 * change nothing.
 */
#include "shell/Texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// Builds a fresh table from `number=text` lines, one for each of references 1 to 23. Returning it
// by value gives every test its own copy.
LanguageTexts danish()
{
    LanguageTexts texts;
    texts.loadText(QStringLiteral("1=Kundekort\n"
                                  "2=Kunde\n"
                                  "3=Navn\n"
                                  "4=Erhvervskunde\n"
                                  "5=Privat\n"
                                  "6=Adresse\n"
                                  "7=Levering\n"
                                  "8=Gem\n"
                                  "9=Gem kunden\n"
                                  "10=Netto kontant\n"
                                  "11=Varegrupper\n"
                                  "12=Borde\n"
                                  "13=Vare Nr.\n"
                                  "14=Antal\n"
                                  "15=Filer\n"
                                  "16=Udskriv\n"
                                  "17=Udskriv ordren\n"
                                  "18=Søg\n"
                                  "19=Kundens navn\n"
                                  "20=Ja\n"
                                  "21=Nej\n"
                                  "22=Pris\n"
                                  "23=Fakturaer\n"));
    return texts;
}

// A dialog as a screen would build it: widgets nested in a group box and in
// the pages of a tab widget, items, headers, a menu with an action.
struct SampleForm {
    // Only `dialog` is held by value. Every pointer below is to a widget parented, directly or
    // through a layout or tab page, under the dialog, so all of them die with the fixture.
    QDialog dialog;
    QGroupBox* group;
    QLabel* label;
    QLabel* leaderLabel;
    QLabel* fixedLabel;
    QLabel* notReference;
    QCheckBox* check;
    QRadioButton* radio;
    QTabWidget* tabs;
    QPushButton* save;
    QComboBox* combo;
    QTreeWidget* tree;
    QTableWidget* table;
    QTableView* view;
    QStandardItemModel* model;
    QMenuBar* menuBar;
    QMenu* menu;
    QAction* print;
    QToolButton* search;
    QListWidget* list;

    SampleForm()
    {
        // The part after the bar is a fallback. The test expects the window title to become the
        // text of reference 1 alone, with the fallback dropped.
        dialog.setWindowTitle(QStringLiteral("%1|Kunde data"));
        auto* layout = new QVBoxLayout(&dialog);
        menuBar = new QMenuBar(&dialog);
        layout->setMenuBar(menuBar);
        // The menu title and the action text are references. The action's tool tip is set on its
        // own, so the translation must reach it separately from the text.
        menu = menuBar->addMenu(QStringLiteral("%15"));
        print = menu->addAction(QStringLiteral("%16"));
        print->setToolTip(QStringLiteral("%17"));

        group = new QGroupBox(QStringLiteral("%2|Kunde"));
        layout->addWidget(group);
        auto* groupLayout = new QVBoxLayout(group);
        label = new QLabel(QStringLiteral("%3|Navn"));
        // The trailing dot asks for a dotted leader. The test expects reference 6 followed by
        // spaced dots, padded to 82 characters.
        leaderLabel = new QLabel(QStringLiteral("%6."));
        fixedLabel = new QLabel(QStringLiteral("Fast tekst"));
        // `%` followed by letters is not a numeric reference and must stay as written, like the
        // plain text above it.
        notReference = new QLabel(QStringLiteral("%abc"));
        check = new QCheckBox(QStringLiteral("%4"));
        radio = new QRadioButton(QStringLiteral("%5"));
        for (QWidget* w : std::initializer_list<QWidget*>{label, leaderLabel, fixedLabel, notReference,
                                                          check, radio})
            groupLayout->addWidget(w);

        tabs = new QTabWidget;
        groupLayout->addWidget(tabs);
        auto* first = new QWidget;
        auto* firstLayout = new QVBoxLayout(first);
        save = new QPushButton(QStringLiteral("%8"));
        save->setToolTip(QStringLiteral("%9"));
        firstLayout->addWidget(save);
        combo = new QComboBox;
        // Covers three cases in one list: a reference, plain text, and a bare `%` that must
        // survive untouched. The accessible name is translated as well.
        combo->addItems({QStringLiteral("%10"), QStringLiteral("Kontant"), QStringLiteral("%")});
        combo->setAccessibleName(QStringLiteral("%22"));
        firstLayout->addWidget(combo);
        search = new QToolButton;
        search->setText(QStringLiteral("%18"));
        search->setToolTip(QStringLiteral("%19"));
        firstLayout->addWidget(search);
        tabs->addTab(first, QStringLiteral("%7"));

        auto* second = new QWidget;
        auto* secondLayout = new QVBoxLayout(second);
        tree = new QTreeWidget;
        tree->setHeaderLabels({QStringLiteral("%11"), QStringLiteral("Nr")});
        auto* top = new QTreeWidgetItem(tree, {QStringLiteral("%11"), QStringLiteral("1")});
        // Only the first column of the child is a reference; the second column `%abc` must stay as
        // it is.
        new QTreeWidgetItem(top, {QStringLiteral("%12"), QStringLiteral("%abc")});
        secondLayout->addWidget(tree);
        table = new QTableWidget(0, 2);
        table->setHorizontalHeaderLabels({QStringLiteral("%13"), QStringLiteral("%14")});
        secondLayout->addWidget(table);
        // The model is parented to the page, not to the view. The translation therefore has to
        // find it through `view`'s model to change its headers.
        model = new QStandardItemModel(0, 2, second);
        model->setHorizontalHeaderLabels({QStringLiteral("%22"), QStringLiteral("Beløb")});
        // Header data under `PickListRole` holds a list of references, and each entry of the list
        // is translated on its own.
        model->setHeaderData(0, Qt::Horizontal, QStringList{QStringLiteral("%20"), QStringLiteral("%21")},
                             LanguageTexts::PickListRole);
        view = new QTableView;
        view->setModel(model);
        secondLayout->addWidget(view);
        list = new QListWidget;
        list->addItems({QStringLiteral("%23"), QStringLiteral("Ordrer")});
        secondLayout->addWidget(list);
        tabs->addTab(second, QStringLiteral("%11|Grupper"));
    }
};

// One `translateForm` call on the dialog must reach widgets inside a group box and inside both tab
// pages. It must also reach tree, table and list items, model headers, the menu bar, the menu and
// its action.
TEST(TranslateForm, TranslatesTheWholeWidgetTree)
{
    SampleForm form;
    danish().translateForm(&form.dialog);

    EXPECT_EQ(form.dialog.windowTitle(), QStringLiteral("Kundekort"));
    EXPECT_EQ(form.group->title(), QStringLiteral("Kunde"));
    EXPECT_EQ(form.label->text(), QStringLiteral("Navn"));
    // 82 is the padded width the leader produces for a label; the text begins with the translated
    // word and spaced dots.
    EXPECT_EQ(form.leaderLabel->text().size(), 82);
    EXPECT_TRUE(form.leaderLabel->text().startsWith(QStringLiteral("Adresse  .  .")));
    EXPECT_EQ(form.fixedLabel->text(), QStringLiteral("Fast tekst"));
    EXPECT_EQ(form.notReference->text(), QStringLiteral("%abc"));
    EXPECT_EQ(form.check->text(), QStringLiteral("Erhvervskunde"));
    EXPECT_EQ(form.radio->text(), QStringLiteral("Privat"));

    EXPECT_EQ(form.tabs->tabText(0), QStringLiteral("Levering"));
    EXPECT_EQ(form.tabs->tabText(1), QStringLiteral("Varegrupper"));
    EXPECT_EQ(form.save->text(), QStringLiteral("Gem"));
    EXPECT_EQ(form.save->toolTip(), QStringLiteral("Gem kunden"));
    EXPECT_EQ(form.search->text(), QStringLiteral("Søg"));
    EXPECT_EQ(form.search->toolTip(), QStringLiteral("Kundens navn"));

    ASSERT_EQ(form.combo->count(), 3);
    EXPECT_EQ(form.combo->itemText(0), QStringLiteral("Netto kontant"));
    EXPECT_EQ(form.combo->itemText(1), QStringLiteral("Kontant"));
    EXPECT_EQ(form.combo->itemText(2), QStringLiteral("%"));
    EXPECT_EQ(form.combo->accessibleName(), QStringLiteral("Pris"));

    EXPECT_EQ(form.tree->headerItem()->text(0), QStringLiteral("Varegrupper"));
    EXPECT_EQ(form.tree->headerItem()->text(1), QStringLiteral("Nr"));
    QTreeWidgetItem* top = form.tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("Varegrupper"));
    EXPECT_EQ(top->child(0)->text(0), QStringLiteral("Borde"));
    EXPECT_EQ(top->child(0)->text(1), QStringLiteral("%abc"));

    EXPECT_EQ(form.table->horizontalHeaderItem(0)->text(), QStringLiteral("Vare Nr."));
    EXPECT_EQ(form.table->horizontalHeaderItem(1)->text(), QStringLiteral("Antal"));
    // The standard model's headers are reached only through the table view that shows them.
    EXPECT_EQ(form.model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Pris"));
    EXPECT_EQ(form.model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Beløb"));
    EXPECT_EQ(form.model->headerData(0, Qt::Horizontal, LanguageTexts::PickListRole).toStringList(),
              (QStringList{QStringLiteral("Ja"), QStringLiteral("Nej")}));

    EXPECT_EQ(form.list->item(0)->text(), QStringLiteral("Fakturaer"));
    EXPECT_EQ(form.list->item(1)->text(), QStringLiteral("Ordrer"));

    EXPECT_EQ(form.menu->title(), QStringLiteral("Filer"));
    // A menu's title is also shown through the menu bar's action for it, so both must read the
    // translated title.
    EXPECT_EQ(form.menuBar->actions().value(0)->text(), QStringLiteral("Filer"));
    EXPECT_EQ(form.print->text(), QStringLiteral("Udskriv"));
    EXPECT_EQ(form.print->toolTip(), QStringLiteral("Udskriv ordren"));
}

TEST(TranslateForm, ActionsOwnedElsewhereAreTranslatedWhereTheyAreShown)
{
    QObject owner;
    // The action belongs to a separate `QObject`, not the dialog. The translation can only reach
    // it through the menu's action list.
    auto* action = new QAction(QStringLiteral("%16"), &owner);
    QDialog dialog;
    auto* menu = new QMenu(QStringLiteral("%15"), &dialog);
    menu->addAction(action);
    danish().translateForm(&dialog);
    EXPECT_EQ(menu->title(), QStringLiteral("Filer"));
    EXPECT_EQ(action->text(), QStringLiteral("Udskriv"));
    // Its tool tip follows its text as before.
    EXPECT_EQ(action->toolTip(), QStringLiteral("Udskriv"));
}

TEST(TranslateForm, ComponentsLeaveTheOwnerItself)
{
    // `translateComponents` translates only the children of the widget it is given. The group's
    // own title and tool tip must keep their references.
    QGroupBox group(QStringLiteral("%2"));
    group.setToolTip(QStringLiteral("%9"));
    auto* label = new QLabel(QStringLiteral("%3"), &group);
    danish().translateComponents(&group);
    EXPECT_EQ(group.title(), QStringLiteral("%2"));
    EXPECT_EQ(group.toolTip(), QStringLiteral("%9"));
    EXPECT_EQ(label->text(), QStringLiteral("Navn"));
}

TEST(TranslateForm, TranslatingTwiceChangesNothingMore)
{
    SampleForm form;
    const LanguageTexts texts = danish();
    texts.translateForm(&form.dialog);
    texts.translateForm(&form.dialog);
    EXPECT_EQ(form.label->text(), QStringLiteral("Navn"));
    EXPECT_EQ(form.leaderLabel->text().size(), 82);
    EXPECT_EQ(form.tabs->tabText(0), QStringLiteral("Levering"));
}

TEST(TranslateForm, GridHeadersOnTheirOwn)
{
    // `translateDBGrid` works on a model without any widget. It translates header display texts
    // and tool tips, and skips `Fast`, which has no reference.
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("%13|Vare nr"), QStringLiteral("%14."), QStringLiteral("Fast")});
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("%22"), Qt::ToolTipRole);
    danish().translateDBGrid(&model);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Vare Nr."));
    // In a grid header the dotted leader pads to 80 characters, not the label's 82.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString().size(), 80);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Pris"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Fast"));
}

} // namespace
