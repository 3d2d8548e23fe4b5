/*
 * Runs the item editor's "Opdater Webshop" in the order check, connect, send pictures, write row.
 * A refusal, a failed connection, a missing upload config or a fatal upload ends it with nothing
 * written. Non-fatal picture messages are shown, but the row is still written.
 */
#include "webshop/WebShopItemUpdater.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "webshop/WebShopAdminSupport.h"
#include "webshop/WebShopConnection.h"
#include "webshop/WebShopItemUpdate.h"
#include "webshop/WebShopPictures.h"
#include "webshop/WebShopUploads.h"

namespace vardolin {

WebShopItemUpdater::WebShopItemUpdater(WebShopConnection& shop, AppState& state, Prompter& prompter)
    : shop_(shop)
    , state_(state)
    , prompter_(prompter)
{
}

void WebShopItemUpdater::updateItem(const WebShopItemUpdate& update)
{
    const auto checked = checkItemUpdate(update);
    // A refused check is shown and the run stops before any connection is tried.
    if (const QString* refusal = std::get_if<QString>(&checked)) {
        prompter_.warning(webShopAdminCaption(), *refusal);
        return;
    }
    const ProductRow& row = std::get<ProductRow>(checked);
    Database* shop = shop_.connectedShop(QStringLiteral("Kan ikke forbinde til WebServeren"));
    if (!shop)
        return;

    if (update.photoInShop) {
        const std::optional<ShopUploadConfig> config = shop_.uploadConfig();
        if (!config)
            return;
        const PictureUpload upload = [&] {
            // The wait cursor is held only for the duration of the picture upload.
            const WaitCursor wait;
            return uploadItemPictures(*config, state_.pictureRoot, state_.programFolderPath, update.pictureName.trimmed(),
                                      update.largePicture);
        }();
        for (const QString& message : upload.messages)
            prompter_.warning(webShopAdminCaption(), message);
        // A fatal upload stops before the product row is written, so the shop never lists a
        // picture that was not sent.
        if (!upload.fatal.isEmpty()) {
            prompter_.error(webShopAdminCaption(), upload.fatal);
            return;
        }
    }
    // The success message appears only when runAction reports that the write went through.
    if (runAction(prompter_, [&] { writeProductRow(*shop, row); }))
        prompter_.information(webShopAdminCaption(), itemUpdatedText());
}

} // namespace vardolin
