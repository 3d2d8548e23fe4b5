#pragma once

#include <QObject>

class QTableWidget;
class QWidget;

namespace vardolin {

class Database;
class LanguageTexts;
class OrderEditor;
class Prompter;

// The order screen's pick list: the group grid and the item grid that
// share one place, driven by mouse and keyboard, and the add-item dialog a
// picked row opens. Works on the editor's order and tells the screen when
// the work lines changed.
class PickListPanel final : public QObject {
    Q_OBJECT
public:
    PickListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                  QTableWidget* groupGrid, QTableWidget* itemGrid, QWidget* dialogParent);
    ~PickListPanel() override;

Q_SIGNALS:
    // Lines were added: the screen shows the lines and the total again.
    void linesChanged();

private:
    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    OrderEditor& editor_;
    QTableWidget* groupGrid_;
    QTableWidget* itemGrid_;
    QWidget* dialogParent_;
};

} // namespace vardolin
