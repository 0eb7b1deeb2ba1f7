/*
 * Checks the CSV reader at two levels: ParseCsv, which splits raw text into records that know
 * their starting line, and ParseTable, which turns text into typed columns and rows. Two tests
 * feed well-formed text and compare the cells. The parameterized suite then feeds ParseTable one
 * malformed table per case and expects a BakeError with the file, the line and a telling reason.
 * The inputs are string literals, so the paths passed along serve as labels and no file is opened
 * by the tests themselves.
 */
#include <gtest/gtest.h>

#include "bake/BakeError.h"
#include "bake/Csv.h"

namespace bake {
namespace {

using Fields = std::vector<std::string>;

TEST(Csv, SplitsFieldsWithQuotesCommasAndLineBreaks) {
    auto records = ParseCsv(
        "\xEF\xBB\xBF"
        "id,text\r\n"
        "1,plain\r\n"
        "2,\"with, comma\"\n"
        "\n"
        "3,\"say \"\"hi\"\"\"\n"
        "4,\"two\nlines\",\n"
        "5,\"\",Привет, мир\n"
        "6,last without newline",
        "t.csv");
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0].fields, (Fields{"id", "text"}));  // the byte order mark is not part of "id"
    EXPECT_EQ(records[1].fields, (Fields{"1", "plain"}));
    EXPECT_EQ(records[2].fields, (Fields{"2", "with, comma"}));
    EXPECT_EQ(records[3].fields, (Fields{"3", "say \"hi\""}));
    EXPECT_EQ(records[4].fields, (Fields{"4", "two\nlines", ""}));
    EXPECT_EQ(records[5].fields, (Fields{"5", "", "Привет", " мир"}));
    EXPECT_EQ(records[6].fields, (Fields{"6", "last without newline"}));
    // Records know where they start, also after a blank line and a field that spans two lines.
    EXPECT_EQ(records[3].line, 5);
    EXPECT_EQ(records[4].line, 6);
    EXPECT_EQ(records[5].line, 8);
}

TEST(Csv, TypesEveryCell) {
    Table table = ParseTable(
        "id:int,name:text,price:float,date:int64,level:int\n"
        "1,\"Жигули, 2107\",1999.5,1700000000123,\n"
        "-2,,1e3, -5 ,7\n",
        "Cars", "Cars.csv");
    ASSERT_EQ(table.columns.size(), 5u);
    EXPECT_EQ(table.columns[2].type, ColumnType::Float);
    ASSERT_EQ(table.rows.size(), 2u);
    // Cells of int and int64 columns share the int64_t alternative. std::get throws when another
    // alternative is held, so these reads check the stored type as well as the value.
    const auto& first = table.rows[0].values;
    EXPECT_EQ(std::get<int64_t>(first[0]), 1);
    EXPECT_EQ(std::get<std::string>(first[1]), "Жигули, 2107");
    EXPECT_FLOAT_EQ(std::get<float>(first[2]), 1999.5f);
    EXPECT_EQ(std::get<int64_t>(first[3]), 1700000000123);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(first[4]));  // an empty number is no value
    const auto& second = table.rows[1].values;
    EXPECT_EQ(std::get<std::string>(second[1]), "");  // an empty text stays a text
    EXPECT_FLOAT_EQ(std::get<float>(second[2]), 1000.f);
    // Spaces around a number are dropped, whereas ParseCsv keeps them in a field, as " мир" shows
    // above.
    EXPECT_EQ(std::get<int64_t>(second[3]), -5);
}

struct BadTable {
    const char* name;
    std::string text;
    int row;
    const char* reason;  // a part of the message
};

class CsvErrors : public ::testing::TestWithParam<BadTable> {};

TEST_P(CsvErrors, NameTheFileAndRow) {
    const BadTable& bad = GetParam();
    try {
        ParseTable(bad.text, "Levels", "content/tables/Levels.csv");
        FAIL() << "no error for " << bad.name;
    } catch (const BakeError& error) {
        EXPECT_EQ(error.file(), "content/tables/Levels.csv");
        EXPECT_EQ(error.row(), bad.row) << error.what();
        EXPECT_NE(error.reason().find(bad.reason), std::string::npos) << error.what();
        std::string expectedStart = "content/tables/Levels.csv:" + std::to_string(bad.row) + ": ";
        // Searching backwards from position 0 can match nowhere but at the very start, so this is
        // a starts-with test.
        EXPECT_EQ(std::string(error.what()).rfind(expectedStart, 0), 0u) << error.what();
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvErrors,
    ::testing::Values(
        BadTable{"word in an int", "id:int,exp:int\n1,10\n2,ten\n", 3, "column 'exp' (int): 'ten' is not"},
        BadTable{"int past 32 bits", "id:int,exp:int\n1,3000000000\n", 2, "32-bit"},
        BadTable{"fraction in an int", "id:int,exp:int\n1,1.5\n", 2, "'1.5'"},
        BadTable{"word in a float", "id:int,k:float\n1,fast\n", 2, "column 'k' (float)"},
        BadTable{"infinite float", "id:int,k:float\n1,inf\n", 2, "finite"},
        BadTable{"unknown type", "id:int,exp:integer\n", 1, "unknown type 'integer'"},
        BadTable{"missing type", "id:int,exp\n", 1, "has no type"},
        BadTable{"id not first", "exp:int,id:int\n", 1, "first column must be id:int"},
        BadTable{"column twice", "id:int,a:int,a:text\n", 1, "appears twice"},
        BadTable{"too few fields", "id:int,a:int,b:int\n1,2,3\n2,3\n", 3, "2 fields where the header has 3"},
        BadTable{"repeated id", "id:int,a:int\n1,1\n2,2\n1,3\n", 4, "id 1 was already used on line 2"},
        BadTable{"empty id", "id:int,a:int\n,1\n", 2, "id is empty"},
        BadTable{"open quote", "id:int,a:text\n1,ok\n2,\"never\nclosed\n", 3, "not closed"},
        BadTable{"stray quote", "id:int,a:text\n1,say \"hi\"\n", 2, "quote inside an unquoted field"},
        BadTable{"text after quote", "id:int,a:text\n1,\"hi\"x\n", 2, "after the closing quote"},
        BadTable{"broken UTF-8", "id:int,a:text\n1,ok\n2,caf\xE9\n", 3, "invalid UTF-8"},
        BadTable{"overlong UTF-8", "id:int,a:text\n1,\xC0\xAF\n", 2, "invalid UTF-8"}),
    [](const auto& info) {
        // Test names may not contain spaces or punctuation, so "broken UTF-8" becomes
        // "broken_UTF_8". Names must still differ after this replacement.
        std::string name = info.param.name;
        for (char& c : name) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

}  // namespace
}  // namespace bake
