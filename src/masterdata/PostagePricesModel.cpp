/*
 * Holds the post code rows shown in the grid and writes each accepted cell edit straight to the
 * database. reload reads every row through loadPostagePrices and resets the model. setData checks
 * the typed text, runs a one-column UPDATE for the row's ID, and only after that succeeds changes
 * the cached row and signals the view. Refusals are shown through the prompter under the caption
 * "Ret Postpriser" and leave both the database and the cache unchanged.
 */
#include "masterdata/PostagePricesModel.h"

#include "shell/Database.h"
#include "shell/Prompter.h"

namespace vardolin {

namespace {

const QString messageCaption = QStringLiteral("Ret Postpriser");

} // namespace

PostagePricesModel::PostagePricesModel(Database& db, Prompter& prompter, QObject* parent)
    : QAbstractTableModel(parent)
    , db_(db)
    , prompter_(prompter)
{
}

void PostagePricesModel::reload()
{
    QList<PostagePrice> rows;
    // The database is read before beginResetModel, so the view is never left in the middle of a
    // reset while runAction runs.
    runAction(prompter_, [&] { rows = loadPostagePrices(db_); });
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int PostagePricesModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PostagePricesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PostagePricesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const PostagePrice& row = rows_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case PostCodeColumn: return row.postCode;
        case TownColumn: return row.town;
        // Display and edit give the same text, so an editor opens on the price with two decimals,
        // or empty when there is none.
        case PriceColumn: return postagePriceFieldText(row.price);
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == PriceColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant PostagePricesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case PostCodeColumn: return QStringLiteral("Postnr");
    case TownColumn: return QStringLiteral("By");
    case PriceColumn: return QStringLiteral("Pris");
    default: return {};
    }
}

Qt::ItemFlags PostagePricesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every cell is editable, the post code included.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

int PostagePricesModel::maxLength(int column)
{
    switch (column) {
    case PostCodeColumn: return postageLength::postCode;
    case TownColumn: return postageLength::town;
    // Any column other than the code and the town, the price included, gets the price limit.
    default: return postageLength::price;
    }
}

void PostagePricesModel::refuse(PostageRefusal refusal)
{
    // No price text is passed, so a BadPrice would show only the general message; setData shows
    // range problems itself instead.
    prompter_.information(messageCaption, postageRefusalText(refusal));
}

bool PostagePricesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rows_.size())
        return false;
    PostagePrice& row = rows_[index.row()];
    const QString text = value.toString();
    // Length is checked before trimming, so surrounding blanks count toward the limit; over-long
    // text is refused as BadEntry.
    if (text.size() > maxLength(index.column())) {
        refuse(PostageRefusal::BadEntry);
        return false;
    }
    QString column;
    QVariant bound;
    switch (index.column()) {
    case PostCodeColumn: {
        const QString code = text.trimmed();
        // A code that is unchanged after trimming counts as success without a write, so "8000 "
        // typed over "8000" runs no UPDATE.
        if (code == row.postCode)
            return true;
        if (code.isEmpty()) {
            refuse(PostageRefusal::NoPostCode);
            return false;
        }
        if (!isPostCodeText(code)) {
            refuse(PostageRefusal::BadEntry);
            return false;
        }
        column = QStringLiteral("postnr");
        bound = code;
        break;
    }
    case TownColumn:
        // The town is compared untrimmed and cached exactly as typed, while the bound value goes
        // through textValue.
        if (text == row.town)
            return true;
        column = QStringLiteral("Byen");
        bound = textValue(text);
        break;
    case PriceColumn: {
        // An empty text binds NULL and clears the price; unreadable text is BadEntry; a readable
        // amount out of range shows postagePriceProblem's own message.
        const std::optional<QVariant> price = postagePriceValue(text);
        if (!price) {
            refuse(PostageRefusal::BadEntry);
            return false;
        }
        if (const std::optional<QString> problem = postagePriceProblem(text)) {
            prompter_.information(messageCaption, *problem);
            return false;
        }
        column = QStringLiteral("pris");
        bound = *price;
        break;
    }
    default:
        return false;
    }
    const bool written = runAction(prompter_, [&] {
        // The column name comes only from the three literals set in the switch above; the value
        // and the id are bound as parameters.
        db_.exec(QStringLiteral("UPDATE postnr SET %1 = ? WHERE ID = ?").arg(column), {bound, row.id});
    });
    // After a failed write the cached row keeps its old value, so the grid goes on showing what is
    // stored.
    if (!written)
        return false;
    switch (index.column()) {
    // The cache takes the trimmed code that was written.
    case PostCodeColumn: row.postCode = bound.toString(); break;
    case TownColumn: row.town = text; break;
    case PriceColumn:
        // A NULL bound value clears the cached price; otherwise the cache takes the number that
        // was written.
        row.price = bound.isNull() ? std::nullopt : std::optional<double>(bound.toDouble());
        break;
    }
    // Only the edited cell is refreshed; rows are not re-sorted when a post code changes.
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

} // namespace vardolin
