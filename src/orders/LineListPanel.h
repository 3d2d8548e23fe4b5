#pragma once

#include <QObject>

class QLineEdit;
class QTreeWidget;
class QWidget;

namespace vardolin {

class Database;
class LanguageTexts;
class OrderEditor;
class Prompter;

// The order screen's line list: the work lines with quantity, price,
// discount and line total, the edit dialog, the delete key, and the lines
// that follow the cover count.
class LineListPanel final : public QObject {
    Q_OBJECT
public:
    LineListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                  QTreeWidget* lineList, QLineEdit* covers, QWidget* dialogParent);
    ~LineListPanel() override;

    // Rebuilds the list from this workstation's work lines.
    void fill();

Q_SIGNALS:
    // Lines were edited or deleted: the screen shows the total again.
    void linesChanged();

private:
    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    OrderEditor& editor_;
    QTreeWidget* lineList_;
    QLineEdit* covers_;
    QWidget* dialogParent_;
};

} // namespace vardolin
