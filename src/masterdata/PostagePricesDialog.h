#pragma once

#include <QDialog>

class QTableView;

namespace vardolin {

class Database;
class PostagePricesModel;
class Prompter;

// "Ret Postpriser": every post code in a grid, edited in place; each change
// is written as it is made (PostagePricesModel).
class PostagePricesDialog final : public QDialog {
    Q_OBJECT
public:
    PostagePricesDialog(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    PostagePricesModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }

private:
    PostagePricesModel* model_;
    QTableView* grid_;
};

} // namespace vardolin
