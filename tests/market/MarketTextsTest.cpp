// The names the market screens read from the text tables.
#include "CallWorld.h"
#include "foundation/data/DictTypes.h"
#include "foundation/l10n/L10nTypes.h"
#include "market/MarketTexts.h"

namespace testing_calls {
namespace {

class MarketTextsTest : public CallWorld {};

TEST_F(MarketTextsTest, ACarIsNamedByTheTextOfItsOwnId) {
    auto model = *Dictionary().GetRowData<DictTypes::Cars>(2);
    model.car_name = "internal name";
    // The text id column is not what names the car: a stale one must not pick another model's text.
    model.car_name_text_id = 5;
    const std::string own = G::O->L10n->GetText<L10nTypes::Cars>(2);
    ASSERT_NE(own, G::O->L10n->GetText<L10nTypes::Cars>(5));
    EXPECT_EQ(market::CarName(model), own);
}

}  // namespace
}  // namespace testing_calls
