// The key/value table `Variables`: declarations at opening, reads, writes and the variable cache.
#include "StoreFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace testing_data;
using ::testing::ThrowsMessage;

class VariablesTest : public StoreTest {
protected:
    // The default list has a number with no text, a zero with a text, and a number with a text
    // that is not JSON. A test that needs other declarations passes its own list.
    static StoreOptions Declared(bool caching, std::vector<DataVariableInitializer> variables = {
                                                   {"money", 250, std::nullopt},
                                                   {"free_energy_time", 0, "0"},
                                                   {"tag", 3, "abc"},
                                               }) {
        return {.caching = caching, .variables = std::move(variables)};
    }
};

TEST_F(VariablesTest, DeclarationsMakeMissingRowsKeepValuesAndDropUndeclaredNames) {
    DataManager& first = Open(Declared(false));
    EXPECT_EQ(first.GetVariable("money").number, 250);
    EXPECT_EQ(first.GetVariable("free_energy_time").text, "0");
    first.SetVariable("money", 40);
    // An undeclared name can be written and read for as long as this store is open. It is the next
    // opening that drops it.
    first.SetVariable("stray", 1);
    EXPECT_EQ(first.GetVariable("stray").number, 1);
    Close(first);

    // The version is still 1, so declarations are matched against the rows at an opening that
    // migrates nothing. Leaving out tag and free_energy_time is enough to lose their rows.
    DataManager& second = Open(Declared(false, {{"money", 250, std::nullopt}, {"energy", 30, std::nullopt}}));
    EXPECT_EQ(second.GetVariable("money").number, 40) << "declarations never change a stored value";
    EXPECT_EQ(second.GetVariable("energy").number, 30) << "a new key reaches an old save";
    EXPECT_THAT([&] { second.GetVariable("stray"); },
                ThrowsMessage<DataManagerException>("Variable with name 'stray' is not exists"));
    EXPECT_THROW(second.GetVariable("tag"), DataManagerException);
}

TEST_F(VariablesTest, ANumberWriteKeepsTheTextAndATextWriteKeepsTheNumber) {
    for (bool caching : {false, true}) {
        // Each pass needs tag at its declared 3 and "abc" again, which a file left by the pass
        // before would not give.
        std::filesystem::remove(File());
        DataManager& store = Open(Declared(caching));
        store.SetVariable("tag", 5);
        EXPECT_EQ(store.GetVariable("tag").text, "abc");
        EXPECT_EQ(store.GetVariable("tag").number, 5);
        store.SetVariable("tag", std::string("[1,2]"));
        DataVariable tag = store.GetVariable("tag");
        EXPECT_EQ(tag.number, 5);
        // The text is also available parsed as JSON, in node.
        EXPECT_EQ(tag.node, nlohmann::json::parse("[1,2]"));

        store.SetVariable("money", true);
        EXPECT_EQ(store.GetVariable("money").number, 1);
        store.SetVariable("money", false);
        EXPECT_EQ(store.GetVariable("money").number, 0);
        store.SetVariable("money", 2.5);
        EXPECT_EQ(store.GetVariable("money").number, 2.5f);
        // 16,777,217 is 2^24 + 1, the first whole number a float cannot hold, so it comes back one
        // lower. Amounts beyond this point are no longer exact to the unit.
        store.SetVariable("money", 16'777'217);
        EXPECT_EQ(store.GetVariable("money").number, 16'777'216.f) << "held as a single-precision float";

        // A first write of a name that has no row makes it; a text write leaves the number at 0.
        store.SetVariable("note", "hello");
        EXPECT_EQ(store.GetVariable("note").number, 0);
        EXPECT_EQ(store.GetVariable("note").text, "hello");
        Close(store);
    }
}

TEST_F(VariablesTest, ReadsAreCopiesUntilWrittenBack) {
    DataManager& store = Open(Declared(true));
    DataVariable a = store.GetVariable("money");
    DataVariable b = store.GetVariable("money");
    // The change stays in this copy: neither the other copy nor the cached variable sees it until
    // SetVariable takes the whole record back.
    a.number = 999;
    EXPECT_EQ(b.number, 250);
    EXPECT_EQ(store.GetVariable("money").number, 250);
    store.SetVariable(a);
    EXPECT_EQ(store.GetVariable("money").number, 999);
    Close(store);
    // A new store without caching reads the file, so the write went past the cache. The declared
    // 250 does not replace it either.
    EXPECT_EQ(Open(Declared(false)).GetVariable("money").number, 999);
}

TEST_F(VariablesTest, NamesAreBoundNotPasted) {
    DataManager& store = Open(Declared(false));
    // Pasted between quotes, this would turn the condition into name = 'x' OR name = 'money' and
    // match the money row. The read would then succeed, and the write of 7 would hit money, which
    // the last check finds still at 250.
    const std::string hostile = "x' OR name = 'money";
    EXPECT_THROW(store.GetVariable(hostile), DataManagerException);
    store.SetVariable(hostile, 7);
    EXPECT_EQ(store.GetVariable(hostile).number, 7);
    EXPECT_EQ(store.GetVariable("money").number, 250);
}

TEST_F(VariablesTest, AStoreWithoutTheTableSaysSo) {
    // The default options declare no variables, so the table is never made. A write does not make
    // it either, but fails just as a read does.
    DataManager& store = Open();
    auto undetected = ThrowsMessage<DataManagerException>("Table Variables is not detected");
    EXPECT_THAT([&] { store.GetVariable("money"); }, undetected);
    EXPECT_THAT([&] { store.SetVariable("money", 1); }, undetected);
}

}  // namespace
