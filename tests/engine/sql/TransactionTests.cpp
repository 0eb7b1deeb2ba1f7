/*
 * Checks nested transactions: what survives when an inner or outer one fails, who hears of a
 * rollback, and what becomes of a Transaction when its Database moves or closes. Work is done
 * either through InTransaction, which commits on return and rolls back on an exception, or through
 * a Transaction object that needs an explicit Commit. The fixture counts rollbacks with a
 * listener, and the tests compare that count, the nesting depth and the ids left in the table.
 */
#include "engine/sql/Database.h"
#include "engine/sql/SqlFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::sql {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Note {
    int id = 0;
    std::string text;
    static constexpr auto Columns() {
        return std::tuple{Column("id", &Note::id), Column("text", &Note::text)};
    }
};

class TransactionTest : public testing::SqlFixture {
protected:
    void SetUp() override {
        SqlFixture::SetUp();
        db.emplace(File(), OpenMode::Create);
        db->CreateTable<Note>("Notes");
        db->AddRollbackListener([this] { ++rollbacksHeard; });
    }

    void Add(int id) { db->Insert("Notes", Note{id, "note"}); }
    // Goes through the database's own connection, so inside a transaction it would also see rows
    // not yet committed.
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const Note& note : db->All<Note>("Notes")) {
            ids.push_back(note.id);
        }
        return ids;
    }

    std::optional<Database> db;
    int rollbacksHeard = 0;
};

TEST_F(TransactionTest, FailingInnerTransactionUndoesOnlyItsOwnWork) {
    db->InTransaction([&] {
        Add(1);
        EXPECT_THROW(db->InTransaction([&] {
            Add(2);
            // This innermost transaction commits, yet row 3 goes too, because the one around it
            // fails.
            db->InTransaction([&] { Add(3); });
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
        EXPECT_EQ(db->TransactionDepth(), 1);
        Add(4);
    });
    EXPECT_THAT(Ids(), ElementsAre(1, 4));
    EXPECT_EQ(db->TransactionDepth(), 0);
    // Two levels of work were undone, but by a single rollback, which is counted and heard once.
    EXPECT_EQ(db->RollbackCount(), 1u);
    EXPECT_EQ(rollbacksHeard, 1);
}

TEST_F(TransactionTest, FailingOuterTransactionUndoesCommittedInnerOnes) {
    EXPECT_THROW(db->InTransaction([&] {
        Add(1);
        // Committing an inner transaction only hands its work to the outer one, so the exception
        // below removes rows 1 and 2 together.
        db->InTransaction([&] { Add(2); });
        throw std::runtime_error("outer");
    }),
                 std::runtime_error);
    EXPECT_THAT(Ids(), IsEmpty());
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_EQ(rollbacksHeard, 1);

    // The file is writable again at once.
    EXPECT_EQ(db->InTransaction([&] {
        Add(5);
        return 42;
    }),
              42);
    EXPECT_THAT(Ids(), ElementsAre(5));
}

TEST_F(TransactionTest, ScopedTransactionRollsBackUnlessCommittedAndEndsInnermostFirst) {
    {
        Transaction outer = db->Begin();
        Add(1);
        Transaction inner = db->Begin();
        Add(2);
        // The outer transaction can't end while an inner one is open. The refusal must leave both
        // usable, as they commit properly right after.
        EXPECT_THROW(outer.Commit(), Error);
        inner.Commit();
        EXPECT_FALSE(inner.IsActive());
        EXPECT_THROW(inner.Commit(), Error);
        outer.Commit();
    }
    {
        // Leaves its block without a Commit, so its destructor rolls back row 3. This is the one
        // rollback heard below.
        Transaction dropped = db->Begin();
        Add(3);
    }
    EXPECT_THAT(Ids(), ElementsAre(1, 2));
    EXPECT_EQ(rollbacksHeard, 1);

    // Rolling back an outer transaction ends the inner ones with it.
    Transaction outer = db->Begin();
    Add(4);
    Transaction inner = db->Begin();
    Add(5);
    outer.Rollback();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_THROW(inner.Commit(), Error);
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_THAT(Ids(), ElementsAre(1, 2));
}

TEST_F(TransactionTest, RollbackMadeByTheDatabaseItselfIsReportedAndRecoverable) {
    // An OR ROLLBACK conflict ends the whole transaction inside the database, savepoints and all.
    Add(1);
    try {
        db->InTransaction([&] {
            Add(2);
            // The error passes through two InTransaction levels whose transactions SQLite has
            // already ended. Neither may fail on its own rollback and hide the Constraint error,
            // and the listener hears of it once, not once per level. Row 1 was added before and
            // stays.
            db->InTransaction(
                [&] { db->Execute("INSERT OR ROLLBACK INTO Notes (id, text) VALUES (1, 'clash')"); });
        });
        FAIL() << "the conflict was not reported";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::Constraint);
    }
    EXPECT_EQ(rollbacksHeard, 1);
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_THAT(Ids(), ElementsAre(1));
    db->InTransaction([&] { Add(3); });
    EXPECT_THAT(Ids(), ElementsAre(1, 3));
}

TEST_F(TransactionTest, ListenersMayFailOrBeRemovedWithoutStoppingTheRollback) {
    int heard = 0;
    // This listener sits between the fixture's and the counting one, so both neighbours must still
    // be called. The caller gets the logic_error from the work, not this runtime_error.
    db->AddRollbackListener([] { throw std::runtime_error("listener"); });
    Database::ListenerId id = db->AddRollbackListener([&] { ++heard; });
    EXPECT_THROW(db->InTransaction([&] {
        Add(1);
        throw std::logic_error("work");
    }),
                 std::logic_error);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(rollbacksHeard, 1);

    db->RemoveRollbackListener(id);
    // Even an empty transaction counts as a rollback: RollbackCount reaches 2 while the removed
    // listener stays at 1.
    db->Begin().Rollback();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(db->RollbackCount(), 2u);
}

TEST_F(TransactionTest, OuterTransactionTakesTheWriteLockAtOnce) {
    Database other(File(), OpenMode::ReadWrite, std::chrono::milliseconds(20));
    // Nothing is written in this transaction, so the Busy error below shows that Begin itself
    // takes the lock rather than the first write.
    Transaction holding = db->Begin();
    try {
        other.Begin();
        FAIL() << "a second writer got the lock";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::Busy);
    }
    // A Begin that failed must not count as an open level, or the later InTransaction on other
    // would start out nested.
    EXPECT_EQ(other.TransactionDepth(), 0);
    holding.Commit();
    EXPECT_NO_THROW(other.InTransaction([&] { other.Insert("Notes", Note{9, "other"}); }));
    EXPECT_THAT(Ids(), ElementsAre(9));
}

TEST_F(TransactionTest, TransactionsFollowTheirDatabaseWhenItMovesAndEndWhenItCloses) {
    Transaction committed = db->Begin();
    Add(1);
    std::optional<Database> moved(std::move(*db));
    // After the move db still holds a Database object, but an empty one whose calls throw. The
    // open transaction now belongs to moved and commits there.
    EXPECT_THROW(db->TransactionDepth(), Error);
    committed.Commit();

    Transaction open = moved->Begin();
    moved->Insert("Notes", Note{2, "unfinished"});
    // Closes the database while a transaction is open, which discards row 2. The Transaction
    // object outlives it and must notice, not reach into the closed connection.
    moved.reset();
    EXPECT_FALSE(open.IsActive());
    EXPECT_THROW(open.Commit(), Error);

    // Ids() reads through db, so the file is opened again there to see what was really saved.
    db.emplace(File(), OpenMode::ReadWrite);
    EXPECT_THAT(Ids(), ElementsAre(1));
}

}  // namespace
}  // namespace engine::sql
