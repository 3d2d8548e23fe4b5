#pragma once

#include "webshop/WebShopUploads.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace vardolin {

class Database;

// "Import fra lager": the shop's sub-groups and products replaced by the
// main database's item groups and the items shown in the shop, then every
// picture of the program folder's "pic/vare/" and "pic/menubilleder/"
// uploaded.

// The text of the warning asked before anything is replaced.
QString stockImportQuestion();

// Data the import cannot write (a group number that is not a whole number,
// a price that cannot be read); nothing has been changed in the shop.
class StockImportRefused : public std::runtime_error {
public:
    explicit StockImportRefused(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct StockImportCounts {
    int subGroups = 0;
    int products = 0;
};

// The database part, in one transaction on the shop's connection: the
// sub-groups (the main categories stay) and the products (all but item
// number "0") deleted, one sub-group per item group (without a main
// category) and one product per item with `webvis` "1" inserted; `billede`
// only for items with `foto` "1". Throws DbError or StockImportRefused; the
// shop is then as it was.
StockImportCounts replaceShopFromStock(Database& main, Database& shop);

// What the upload came to: files that could not be sent, each folder's
// message once with the names; `fatal` when the log-in or a change of
// folder failed (the upload stopped there).
struct StockUpload {
    QStringList messages;
    QString fatal;
    int sent = 0;
};

// How many files the upload will send.
int stockPictureCount(const QString& programFolder);

// The upload part: logs in once at `ftpserver`, into shopdb (pausing),
// "images\vare", then up two folders and into "images\menubilleder".
// `progress` is told each file before it is sent (the count so far and the
// name).
StockUpload uploadStockPictures(const ShopUploadConfig& config, const QString& programFolder,
                                const std::function<void(int done, const QString& name)>& progress = {});

} // namespace vardolin
