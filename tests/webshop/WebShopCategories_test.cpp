/*
 * Tests how shop categories are saved, edited, deleted and listed against a WebShop test database.
 * The fixture seeds two main categories (gr_id 1 and 2 with under_gr 0) and one sub-group 30 under
 * 1, and keeps their row IDs. The table test clears the table and seeds it again for each case, so
 * every case starts from the same three rows. Because the IDs change on each seeding, edit targets
 * are written as -1 and -2 and resolved only after the seeding.
 */
#include "WebShopAdminTestSupport.h"

#include "webshop/WebShopCategories.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class WebShopCategories : public WebShopAdminTest {
protected:
    void SetUp() override
    {
        // bord, stole and glas hold the row IDs returned by addCategory, which later serve as edit
        // targets.
        bord = addCategory("1", "Borde", 0);
        stole = addCategory("2", "Stole", 0);
        glas = addCategory("30", "Glas", 1);
    }
    qint64 bord = 0, stole = 0, glas = 0;
};

TEST_F(WebShopCategories, SaveInsertsEditsByIdAndDeletes)
{
    using O = CategorySave::Outcome;
    struct Case {
        const char* what;
        CategoryLevel level;
        CategoryInput input;
        std::optional<qint64> editId; // -1: the sub-group, -2: the first main category
        O outcome;
        QStringList rows;
    };
    // Each case gives the level, the input, an optional edit target and the outcome, plus the full
    // table afterwards. Inputs with spaces around the number or name show that these are trimmed,
    // and a false fourth field is stored as vis_menu "n".
    const Case cases[] = {
        {"new main category", CategoryLevel::Main, {"3", "Telte", "Store telte", false}, {}, O::Saved,
         {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j", "3 Telte 0 n"}},
        {"Ret then Gem changes that row only", CategoryLevel::Main, {" 5 ", "Borde og bænke", "", true}, -2, O::Saved,
         {"5 Borde og bænke 0 j", "2 Stole 0 j", "30 Glas 1 j"}},
        {"empty number does nothing", CategoryLevel::Main, {" ", "Telte", "", true}, {}, O::Nothing,
         {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j"}},
        {"empty name does nothing", CategoryLevel::Sub, {"7", "  ", "", true}, {}, O::Nothing,
         {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j"}},
        {"number must be whole", CategoryLevel::Main, {"1,5", "Telte", "", true}, {}, O::Refused,
         {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j"}},
        {"sub-group without menu", CategoryLevel::Sub, {"40", "Duge", "", true, ""}, {}, O::Saved,
         {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j", "40 Duge 99999999 j"}},
        {"sub-group under a menu by name", CategoryLevel::Sub, {"40", "Duge", "", true, " Stole "}, {}, O::Saved,
         {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j", "40 Duge 2 j"}},
        {"sub-group under an unknown menu is refused", CategoryLevel::Sub, {"40", "Duge", "", true, "Telte"}, {},
         O::Refused, {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j"}},
        {"a sub-group's name is no menu", CategoryLevel::Sub, {"40", "Duge", "", true, "Glas"}, {}, O::Refused,
         {"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j"}},
        {"sub-group edited by id, moved to no menu", CategoryLevel::Sub, {"31", "Glas og kander", "", false, ""}, -1,
         O::Saved, {"1 Borde 0 j", "2 Stole 0 j", "31 Glas og kander 99999999 n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the table and calling SetUp again gives each case fresh rows with new IDs. That
        // is why the sentinels are resolved below and not in the table.
        shop().exec(QStringLiteral("DELETE FROM produktkategorier"));
        SetUp();
        std::optional<qint64> editId = c.editId;
        if (editId == -1)
            editId = glas;
        else if (editId == -2)
            editId = bord;
        // Passing no edit ID inserts a row; passing an ID edits that row. In the "Ret then Gem"
        // case, " 5 " becomes gr_id 5 in Borde's row, which stays first.
        const CategorySave result = saveCategory(shop(), c.level, c.input, editId);
        EXPECT_EQ(result.outcome, c.outcome);
        // Only Refused carries a message: Saved and Nothing leave it empty.
        EXPECT_EQ(result.message.isEmpty(), c.outcome != O::Refused) << result.message.toStdString();
        EXPECT_EQ(categories(), c.rows);
    }
}

TEST_F(WebShopCategories, SubGroupKeepsPictureAndText)
{
    // The sub-group's menu is named "Borde", and the row stores Borde's gr_id "1" as under_gr,
    // along with the text and the picture name.
    const CategorySave saved =
        saveCategory(shop(), CategoryLevel::Sub, {"41", "Servietter", "Hvide og farvede", true, "Borde", "serv.jpg"}, {});
    ASSERT_EQ(saved.outcome, CategorySave::Outcome::Saved);
    const auto row = loadCategory(shop(), saved.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->menubillede, "serv.jpg");
    EXPECT_EQ(row->gruppeTekst, "Hvide og farvede");
    EXPECT_EQ(row->underGr, "1");
    EXPECT_EQ(mainCategoryName(shop(), row->underGr), "Borde");
    EXPECT_EQ(shopText("SELECT under_gr2 FROM produktkategorier WHERE ID = ?", {saved.id}), "0");
}

TEST_F(WebShopCategories, EditOfARowDeletedMeanwhileIsRefused)
{
    // The row is deleted first, so the edit refers to an ID that no longer exists. It is refused
    // and no row is inserted in its place.
    deleteCategory(shop(), stole);
    const CategorySave result = saveCategory(shop(), CategoryLevel::Main, {"2", "Stole", "", true}, stole);
    EXPECT_EQ(result.outcome, CategorySave::Outcome::Refused);
    EXPECT_EQ(categories(), (QStringList{"1 Borde 0 j", "30 Glas 1 j"}));
}

TEST_F(WebShopCategories, ListsByLevel)
{
    // Main gives the two rows with under_gr 0 in gr_id order, so Stole is second; Sub gives only
    // Glas.
    const auto mains = loadCategories(shop(), CategoryLevel::Main);
    ASSERT_EQ(mains.size(), 2);
    EXPECT_EQ(mains[1].katnavn, "Stole");
    const auto subs = loadCategories(shop(), CategoryLevel::Sub);
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0].id, glas);
    EXPECT_EQ(mainCategoryNames(shop()), (QStringList{"Borde", "Stole"}));
}

} // namespace
