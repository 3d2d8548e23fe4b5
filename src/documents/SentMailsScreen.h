#pragma once

#include "documents/SentMails.h"
#include "shell/ScreenStack.h"

#include <QAbstractTableModel>

class QLabel;
class QLineEdit;
class QTableView;
class QTextBrowser;

namespace vardolin {

class Database;
class Prompter;
class ShellOpener;

// The list of "Sendte mails": date, sender account, recipient, subject.
class SentMailModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(QList<SentMailListRow> rows);
    const QList<SentMailListRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<SentMailListRow> rows_;
};

// "Sendte mails": the mails the program's own mail form sent, the chosen
// one's subject, sender, time, recipient and text, and its document's file,
// which a double-click opens. Links in the text open web addresses and mail
// links only.
class SentMailsScreen final : public ScreenPanel {
    Q_OBJECT
public:
    SentMailsScreen(Database& db, Prompter& prompter, ShellOpener& opener, QString programFolder,
                    QWidget* parent = nullptr);

    // "Sendt Post": the list read anew; the first mail chosen.
    void open();
    // The mail on this row of the list shown.
    void showRow(int row);
    // A double-click on the file name.
    void openFile();
    // A click on a link in the text.
    void openLink(const QUrl& url);

    QTableView* grid() const { return grid_; }
    SentMailModel* model() const { return model_; }
    QLabel* subjectLabel() const { return subject_; }
    QLabel* accountLabel() const { return account_; }
    QLabel* sentLabel() const { return sent_; }
    QLabel* toLabel() const { return to_; }
    QTextBrowser* text() const { return text_; }
    QLineEdit* fileBox() const { return file_; }
    QLabel* emptyNote() const { return empty_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearMail();

    Database& db_;
    Prompter& prompter_;
    ShellOpener& opener_;
    QString programFolder_;
    SentMailModel* model_;
    QTableView* grid_;
    QLabel* empty_;
    QLabel* subject_;
    QLabel* account_;
    QLabel* sent_;
    QLabel* to_;
    QTextBrowser* text_;
    QLineEdit* file_;
};

} // namespace vardolin
