#include "orders/PickListPanel.h"

#include <QWidget>

namespace vardolin {

PickListPanel::PickListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                             QTableWidget* groupGrid, QTableWidget* itemGrid, QWidget* dialogParent)
    : QObject(dialogParent)
    , db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , editor_(editor)
    , groupGrid_(groupGrid)
    , itemGrid_(itemGrid)
    , dialogParent_(dialogParent)
{
}

PickListPanel::~PickListPanel() = default;

} // namespace vardolin
