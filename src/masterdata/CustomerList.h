#pragma once

#include "masterdata/CustomerEditor.h"
#include "masterdata/CustomerEditorScreen.h"
#include "shell/ScreenStack.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <optional>

class QTableView;

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
struct AppState;

// The customer list's lines: "Telefon" (the customer number), "navn" and
// "Adresse"; each line keeps its customer's id.
class CustomerListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<CustomerListLine> lines);
    const QList<CustomerListLine>& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<CustomerListLine> lines_;
};

// "Kunde liste": every customer by name. A double-click opens the row's
// customer; the Delete key deletes it.
class CustomerListScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit CustomerListScreen(QWidget* parent = nullptr);

    void setLines(QList<CustomerListLine> lines);
    QTableView* view() const { return view_; }
    CustomerListModel* model() const { return model_; }
    // The id of the current row; nothing when no row is current.
    std::optional<qint64> currentId() const;

Q_SIGNALS:
    void opened(qint64 id);
    void deleteRequested(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CustomerListModel* model_;
    QTableView* view_;
};

// The customer register in the screen stack: the ribbon's "Kunde liste" and
// "Ny Kunde", the list and the editor with what their buttons do. Made once
// by the program's start (app/main.cpp) and kept for the whole run.
class CustomerRegister {
public:
    CustomerRegister(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                     ScreenHost& host, CommandRegistry& commands);

    // The sixteen payment terms of the start-up.
    void setPaymentTerms(const QStringList& terms);

    // "Kunde liste".
    void showList();
    // "Ny Kunde": an empty editor for a new customer, without contacts.
    void newCustomer();
    // A row double-clicked: the customer in the editor.
    void open(qint64 id);
    void save();
    void cancel();
    // The Delete key on a row: deletes the customer after the confirmation.
    void deleteCustomer(qint64 id);
    // "Slet Att": deletes the selected contact after the question.
    void deleteSelectedContact();

    CustomerEditorMode mode() const { return mode_; }
    std::optional<qint64> openedId() const { return openedId_; }
    CustomerListScreen* list() const { return list_; }
    CustomerEditorScreen* editor() const { return editor_; }

private:
    void showContactsOf(const QString& customerNumber);
    QString text(int number) const;

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    CustomerListScreen* list_;
    CustomerEditorScreen* editor_;
    CustomerEditorMode mode_ = CustomerEditorMode::New;
    std::optional<qint64> openedId_;
};

} // namespace vardolin
