#include "orders/LineListPanel.h"

#include "orders/OrderEditor.h"
#include "shell/Database.h"

#include <QTreeWidget>
#include <QWidget>

namespace vardolin {

LineListPanel::LineListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                             QTreeWidget* lineList, QLineEdit* covers, QWidget* dialogParent)
    : QObject(dialogParent)
    , db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , editor_(editor)
    , lineList_(lineList)
    , covers_(covers)
    , dialogParent_(dialogParent)
{
}

LineListPanel::~LineListPanel() = default;

void LineListPanel::fill()
{
    QList<WorkLine> lines;
    runAction(prompter_, [&] { lines = editor_.workLines(); });
    lineList_->clear();
    for (const WorkLine& line : lines) {
        auto* item = new QTreeWidgetItem(lineList_, {QString::number(line.lineNo), line.itemNumber, line.text,
                                                     line.quantity, line.prices[0], line.discount});
        item->setData(0, Qt::UserRole, line.id);
    }
}

} // namespace vardolin
