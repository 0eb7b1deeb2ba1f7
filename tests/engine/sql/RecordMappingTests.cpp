/*
 * Checks how plain structs become table rows and come back. A record lists its columns in
 * Columns(), and the Database templates build the table, the statements and the reading from that
 * list. The tests follow a value from a member through a bound parameter to its stored form and
 * back, including NULL, missing columns and names full of quotes. The fixture opens a new database
 * for each test, so a test creates the tables it needs before it uses them.
 */
#include "engine/sql/Database.h"
#include "engine/sql/SqlFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace engine::sql {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::string_literals;

// Covers the supported field types, plain and optional. The defaults 7 and "unset" differ from
// zero and empty, so a test can tell a field that kept its default from one that was overwritten
// with nothing.
struct Everything {
    int id = 0;
    int small = 7;
    int64_t big = 0;
    float single = 0;
    double precise = 0;
    bool flag = false;
    std::string text = "unset";
    std::optional<int> maybeSmall = std::nullopt;
    std::optional<int64_t> maybeBig = std::nullopt;
    std::optional<float> maybeSingle = std::nullopt;
    std::optional<double> maybePrecise = std::nullopt;
    std::optional<bool> maybeFlag = std::nullopt;
    std::optional<std::string> maybeText = std::nullopt;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Everything::id),
                          Column("small", &Everything::small),
                          Column("big", &Everything::big),
                          Column("single", &Everything::single),
                          Column("precise", &Everything::precise),
                          Column("flag", &Everything::flag),
                          Column("text", &Everything::text),
                          Column("maybe_small", &Everything::maybeSmall),
                          Column("maybe_big", &Everything::maybeBig),
                          Column("maybe_single", &Everything::maybeSingle),
                          Column("maybe_precise", &Everything::maybePrecise),
                          Column("maybe_flag", &Everything::maybeFlag),
                          Column("maybe_text", &Everything::maybeText)};
    }
    // Compares member by member without a tolerance, so floating-point values have to survive
    // storage unchanged.
    friend bool operator==(const Everything&, const Everything&) = default;
};

struct Car {
    int id = 0;
    std::string name;
    int price = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Car::id), Column("name", &Car::name), Column("price", &Car::price)};
    }
    friend bool operator==(const Car&, const Car&) = default;
};

/// A record whose column name would end the statement if it were pasted.
struct Weird {
    int id = 0;
    std::string value;
    static constexpr auto Columns() {
        // Pasted between plain quotes, this name would close the identifier and the column list
        // and start a DROP TABLE of its own.
        return std::tuple{Column("id", &Weird::id), Column("va\"lue\"); DROP TABLE x;--", &Weird::value)};
    }
    friend bool operator==(const Weird&, const Weird&) = default;
};

/// A record that is nothing but its key, like a table of marks.
struct Mark {
    int id = 0;
    static constexpr auto Columns() { return std::tuple{Column("id", &Mark::id)}; }
};

class RecordMappingTest : public testing::SqlFixture {
protected:
    void SetUp() override {
        // The base class creates the folder, so it has to run before the database file is opened
        // inside it.
        SqlFixture::SetUp();
        db.emplace(File(), OpenMode::Create);
    }
    // Optional because the Database can't be built until SetUp has made the folder. It is a
    // member, so it is still open when TearDown removes the folder and closes when the fixture is
    // destroyed; POSIX lets open files be unlinked.
    std::optional<Database> db;
};

TEST_F(RecordMappingTest, EveryFieldTypeRoundTripsExactlyAndNullEmptiesOptionals) {
    // Uses the ends of the integer ranges and fractions that binary can't hold exactly. The s
    // suffix on text keeps what follows the zero byte, where a plain C string would end. The empty
    // maybeText and the false maybeFlag must come back as values, not as nullopt.
    Everything extremes{.id = 1,
                        .small = std::numeric_limits<int>::min(),
                        .big = std::numeric_limits<int64_t>::max(),
                        .single = 0.1f,
                        .precise = 1.0 / 3.0,
                        .flag = true,
                        .text = "Привет \"quoted\" 'single'\0tail"s,
                        .maybeSmall = std::numeric_limits<int>::max(),
                        .maybeBig = std::numeric_limits<int64_t>::min(),
                        .maybeSingle = 1e-30f,
                        .maybePrecise = -0.0,
                        .maybeFlag = false,
                        .maybeText = ""};
    Everything nulls{.id = 2, .text = ""};
    db->CreateTable<Everything>("Everything");
    db->InsertAll("Everything", std::vector{extremes, nulls});

    EXPECT_THAT(db->All<Everything>("Everything"), ElementsAre(extremes, nulls));
    // Looks at the stored form: typeof says "null" for a real NULL, and two of them joined give
    // "nullnull". A stored 0 or empty string would show up as "integer" or "text".
    EXPECT_EQ(db->Scalar<std::string>(
                  "SELECT typeof(maybe_text) || typeof(maybe_big) FROM Everything WHERE id = 2"),
              "nullnull");
}

TEST_F(RecordMappingTest, CreatedTableDeclaresSqlTypesAndIdAsPrimaryKey) {
    db->CreateTable<Car>("Cars");
    // The final 1 marks id as the first and sole primary key column. The key isn't reported as NOT
    // NULL.
    EXPECT_THAT(db->TableInfo("Cars"), ElementsAre(ColumnInfo{"id", "INTEGER", false, std::nullopt, 1},
                                                   ColumnInfo{"name", "TEXT", false, std::nullopt, 0},
                                                   ColumnInfo{"price", "INTEGER", false, std::nullopt, 0}));
    db->CreateTable<Everything>("Everything");
    std::vector<std::string> types;
    for (const auto& column : db->TableInfo("Everything")) {
        types.push_back(column.type);
    }
    // int, int64_t and bool all become INTEGER, float and double become REAL. The last six entries
    // repeat the pattern, since an optional declares the same type as its plain field.
    EXPECT_THAT(types, ElementsAre("INTEGER", "INTEGER", "INTEGER", "REAL", "REAL", "INTEGER", "TEXT",
                                   "INTEGER", "INTEGER", "REAL", "REAL", "INTEGER", "TEXT"));

    EXPECT_THROW(db->CreateTable<Car>("Cars"), Error);
    EXPECT_NO_THROW(db->CreateTableIfMissing<Car>("Cars"));
}

TEST_F(RecordMappingTest, ReadingKeepsDefaultsForMissingColumnsAndNullsAndIgnoresExtraOnes) {
    // An older layout: no `big`, a column the record no longer has, and NULLs in plain fields.
    db->ExecuteScript(
        "CREATE TABLE Everything (id INTEGER PRIMARY KEY, small INTEGER, retired TEXT, text TEXT, flag "
        "INTEGER);"
        "INSERT INTO Everything VALUES (4, NULL, 'gone', NULL, 1);");
    // small stays 7 and text stays "unset", because a NULL can't be put into a plain field and
    // leaves the default alone. big keeps 0 as its column is missing, and the stored 1 reads as
    // true.
    Everything expected{.id = 4, .flag = true};
    EXPECT_EQ(db->Find<Everything>("Everything", 4), expected);

    // Integer affinity stores a whole float as an integer and a fraction as a real; both read back.
    db->ExecuteScript("CREATE TABLE Numbers (id INTEGER PRIMARY KEY, single INTEGER, precise INTEGER)");
    db->Execute("INSERT INTO Numbers VALUES (1, ?, ?)", 3.0f, 2.5);
    // Any table can be read into any record: Numbers has three of the columns, and the other
    // fields keep their defaults.
    auto numbers = db->Find<Everything>("Numbers", 1);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->single, 3.0f);
    EXPECT_EQ(numbers->precise, 2.5);
}

TEST_F(RecordMappingTest, InsertKeepsGivenIdsOrAssignsNewOnesOnRequest) {
    db->CreateTable<Car>("Cars");
    EXPECT_EQ(db->Insert("Cars", Car{5, "Lada", 100}), 5);

    Car fresh{0, "Volga", 200};
    // An id of 0 asks for a new one. SQLite takes the largest id plus one, here 5 + 1 = 6, and the
    // call writes it back into fresh, so the argument must be a variable. The 40 below isn't 0 and
    // is kept.
    EXPECT_EQ(db->InsertWithNewId("Cars", fresh), 6);
    EXPECT_EQ(fresh.id, 6);
    Car carried{40, "Moskvich", 300};
    EXPECT_EQ(db->InsertWithNewId("Cars", carried), 40);

    // Plain Insert means "as given": id 0 is a real id, not a request.
    EXPECT_EQ(db->Insert("Cars", Car{0, "Zero", 0}), 0);
    // Rows come back by id, not in the order they were inserted, which was 5, 6, 40, 0.
    EXPECT_THAT(db->All<Car>("Cars"), ElementsAre(Car{0, "Zero", 0}, Car{5, "Lada", 100},
                                                  Car{6, "Volga", 200}, Car{40, "Moskvich", 300}));

    try {
        db->Insert("Cars", Car{5, "Again", 0});
        FAIL() << "a duplicate id was accepted";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::Constraint);
        EXPECT_THAT(error.Statement(), HasSubstr("INSERT INTO \"Cars\""));
    }
}

TEST_F(RecordMappingTest, InsertAllWritesAllRowsOrNone) {
    db->CreateTable<Car>("Cars");
    db->InsertAll("Cars", std::vector<Car>{{1, "a", 1}, {2, "b", 2}});
    // Row 3 goes in before row 1 clashes, so it has to be undone again; the next line finds just
    // the two earlier rows.
    EXPECT_THROW(db->InsertAll("Cars", std::vector<Car>{{3, "c", 3}, {1, "clash", 0}}), Error);
    EXPECT_THAT(db->All<Car>("Cars"), ElementsAre(Car{1, "a", 1}, Car{2, "b", 2}));
}

TEST_F(RecordMappingTest, UpdateReplaceAndDeleteWorkByPrimaryKey) {
    db->CreateTable<Car>("Cars");
    db->InsertAll("Cars", std::vector<Car>{{1, "a", 1}, {2, "b", 2}});

    EXPECT_TRUE(db->Update("Cars", Car{2, "b2", 20}));
    // No row has id 9, so the result is false and nothing is inserted.
    EXPECT_FALSE(db->Update("Cars", Car{9, "none", 0}));
    // Id 1 exists and is overwritten; id 3 on the next line doesn't and is added.
    db->InsertOrReplace("Cars", Car{1, "a2", 10});
    db->InsertOrReplace("Cars", Car{3, "c", 3});
    EXPECT_THAT(db->All<Car>("Cars"), ElementsAre(Car{1, "a2", 10}, Car{2, "b2", 20}, Car{3, "c", 3}));

    // Just the id is used to find the row: name and price here don't match the stored "b2" and 20,
    // yet the row goes.
    EXPECT_TRUE(db->Delete("Cars", Car{2, "", 0}));
    EXPECT_TRUE(db->DeleteById("Cars", 3));
    EXPECT_FALSE(db->DeleteById("Cars", 3));
    EXPECT_THAT(db->All<Car>("Cars"), ElementsAre(Car{1, "a2", 10}));

    db->CreateTable<Mark>("Marks");
    db->Insert("Marks", Mark{17});
    // Mark has no column besides its key, so there is nothing to set. Update must still run and
    // tell whether the row exists: true for 17, false for 18.
    EXPECT_TRUE(db->Update("Marks", Mark{17}));
    EXPECT_FALSE(db->Update("Marks", Mark{18}));
}

TEST_F(RecordMappingTest, QueriesBindParametersAndReportWhetherARowExists) {
    db->CreateTable<Car>("Cars");
    db->InsertAll("Cars", std::vector<Car>{{1, "a", 100}, {2, "b", 200}, {3, "c", 300}});

    // The price condition leaves rows 2 and 3, and the name condition removes 3. Values fill the
    // placeholders from left to right.
    EXPECT_THAT(db->Query<Car>("SELECT * FROM Cars WHERE price > ? AND name <> ? ORDER BY id DESC", 100, "c"),
                ElementsAre(Car{2, "b", 200}));
    // Only some columns, in another order: the rest keep their defaults.
    EXPECT_THAT(db->Query<Car>("SELECT name, id FROM Cars WHERE id = ?1 OR id = ?1 + 1", 2),
                ElementsAre(Car{2, "b", 0}, Car{3, "c", 0}));

    bool exists = false;
    // The inner parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(db->QueryFirst<Car>(exists, "SELECT * FROM Cars ORDER BY price DESC"), (Car{3, "c", 300}));
    EXPECT_TRUE(exists);
    // With no match the result is a default Car, which could also be a real row, so the flag tells
    // the two apart. It was true from the query above and has to be set back to false.
    EXPECT_EQ(db->QueryFirst<Car>(exists, "SELECT * FROM Cars WHERE id = ?", 7), Car{});
    EXPECT_FALSE(exists);
    EXPECT_EQ(db->QueryFirst<Car>("SELECT * FROM Cars WHERE id = ?", 7), std::nullopt);
    EXPECT_EQ(db->Find<Car>("Cars", 1), (Car{1, "a", 100}));

    EXPECT_EQ(db->Scalar<int64_t>("SELECT sum(price) FROM Cars"), 600);
    // An aggregate over no rows still returns one row, holding NULL. That reads as nullopt and
    // differs from having no row, which throws NoRow further down.
    EXPECT_EQ(db->Scalar<std::optional<int>>("SELECT max(price) FROM Cars WHERE id > 3"), std::nullopt);
    EXPECT_EQ(db->Execute("UPDATE Cars SET price = price + ? WHERE id >= ?", 1, 2), 2);
    // SQLite's change counter isn't reset by CREATE TABLE and would still hold the 2 from the
    // update above, so 0 shows that the count belongs to this statement.
    EXPECT_EQ(db->Execute("CREATE TABLE Other (id INTEGER)"), 0);
    try {
        db->Scalar<int>("SELECT price FROM Cars WHERE id = 99");
        FAIL() << "no row was not reported";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::NoRow);
    }
}

TEST_F(RecordMappingTest, HostileNamesAndValuesStayNamesAndValues) {
    // Table x exists as the bait: if this name or value were ever run as SQL, x would be dropped,
    // and the checks for it below would fail.
    const std::string hostile = "Robert\"); DROP TABLE x;--";
    db->ExecuteScript("CREATE TABLE x (id INTEGER PRIMARY KEY)");
    db->CreateTable<Car>(hostile);
    db->Insert(hostile, Car{1, hostile, 1});
    // In SQL put together by hand the caller has to quote the identifier, while values still go
    // through placeholders. price is left out, so it is NULL and reads back as 0.
    db->Execute("INSERT INTO " + QuoteIdentifier(hostile) + " (id, name) VALUES (?, ?)", 2, hostile + "'");
    db->Update(hostile, Car{1, "'); DROP TABLE x;--", 5});

    EXPECT_THAT(db->TableNames(), ElementsAre("x", hostile));
    // Table names are matched without regard to case, as in SQLite itself.
    EXPECT_TRUE(db->HasTable("X"));
    EXPECT_EQ(db->TableInfo(hostile).size(), 3u);
    EXPECT_THAT(db->All<Car>(hostile),
                ElementsAre(Car{1, "'); DROP TABLE x;--", 5}, Car{2, hostile + "'", 0}));
    EXPECT_EQ(
        db->Query<Car>("SELECT * FROM " + QuoteIdentifier(hostile) + " WHERE name = ?", hostile + "'").size(),
        1u);
    EXPECT_TRUE(db->DeleteById(hostile, 2));

    db->CreateTable<Weird>(hostile + "2");
    db->Insert(hostile + "2", Weird{1, "v"});
    // The update also writes the awkward column name into its SET part, a different place from the
    // column list of the insert.
    db->Update(hostile + "2", Weird{1, "w"});
    EXPECT_THAT(db->All<Weird>(hostile + "2"), ElementsAre(Weird{1, "w"}));
    EXPECT_TRUE(db->HasTable("x"));

    // A quote inside a name is doubled and the whole is wrapped in quotes, so a"b becomes "a""b".
    EXPECT_EQ(QuoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(QuoteIdentifier(""), "\"\"");
    // The length 3 is needed to keep the zero byte in the string. Such a name is refused, since
    // SQL text handed over as a C string would end there.
    EXPECT_THROW(QuoteIdentifier(std::string("a\0b", 3)), Error);
}

}  // namespace
}  // namespace engine::sql
