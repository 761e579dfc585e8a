// KeyValueStoreTest — values by kind, durability across connections and
// engines, the file's one row per key, and refused input.
#include "platform/engine/Engine.h"
#include "platform/engine/KeyValueStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

using engine::Engine;
using engine::KeyValueStore;
using testing_support::TempDir;

namespace {

// Every row of the store's file, read by a connection of its own.
std::multimap<std::string, std::string> rowsOnDisk(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // A second connection sees only what has been committed, so a row found here is not just
    // pending in the store. Opening read-only also keeps the check from creating a missing file.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // The cast lets values of every kind be compared as text: the integer 3 reads as "3" and the
    // float 4.5 as "4.5".
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM entries", -1, &query, nullptr), SQLITE_OK);
    // A multimap keeps repeated keys, so a second row for one key would show up instead of being
    // merged.
    std::multimap<std::string, std::string> rows;
    while (query && sqlite3_step(query) == SQLITE_ROW)
        rows.emplace(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                     reinterpret_cast<const char*>(sqlite3_column_text(query, 1)));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one open. Finalizing a null statement does nothing.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

class KeyValueStoreFile : public testing::Test {
protected:
    TempDir dir;
    std::filesystem::path file = dir.path() / "store.db";
};

TEST_F(KeyValueStoreFile, EachValueKeepsItsKindAndOtherKindsReadAsAbsent) {
    KeyValueStore store(file.string());
    store.setString("name", "Ada");
    // Too large for 32 bits, so a narrower integer anywhere on the way would change it.
    store.setInt("level", -9000000000);
    // A quarter is exact in binary, which allows a plain equality check.
    store.setFloat("volume", 0.25);

    EXPECT_EQ(store.getString("name"), "Ada");
    EXPECT_EQ(store.getInt("level"), -9000000000);
    EXPECT_EQ(store.getFloat("volume"), 0.25);
    // Reading as another kind does not convert: the key exists, but the result is empty as if it
    // did not.
    EXPECT_EQ(store.getInt("name"), std::nullopt);
    EXPECT_EQ(store.getString("level"), std::nullopt);
    EXPECT_EQ(store.getInt("volume"), std::nullopt);
    EXPECT_EQ(store.getString("never"), std::nullopt);
    EXPECT_TRUE(store.hasKey("level"));
    EXPECT_FALSE(store.hasKey("never"));

    store.setString("level", "max");  // a set of another kind replaces the value
    EXPECT_EQ(store.getString("level"), "max");
    EXPECT_EQ(store.getInt("level"), std::nullopt);
}

TEST_F(KeyValueStoreFile, KeysAndValuesAreDataNotSql) {
    KeyValueStore store(file.string());
    // Pasted into a statement, the quote would end the literal and the rest would run as SQL.
    // Reading the entries back shows that the table is still there.
    const std::string key = "k'); DROP TABLE entries; --";
    // The length is given because the text would otherwise stop at its first zero. It counts 6
    // bytes up to that zero, 16 for the words after it, 3 for the last character and the literal's
    // closing zero, 26 in all.
    const std::string value("bytes\0with a zero and \xE4\xB8\xAD", 26);
    store.setString(key, value);
    store.setString("", "empty key");
    EXPECT_EQ(store.getString(key), value);
    EXPECT_EQ(store.getString(""), "empty key");
    EXPECT_EQ(store.getString("k"), std::nullopt);
}

TEST_F(KeyValueStoreFile, EverySetIsOnDiskAtOnceAsOneRowPerKey) {
    KeyValueStore store(file.string());
    store.setString("a", "1");
    store.setString("a", "2");
    store.setInt("b", 3);
    store.setString("c", "4");
    // The kind changes along with the value, and the key must still have a single row.
    store.setFloat("c", 4.5);
    // Read while the store is still open: nothing waits for a flush or a close.
    EXPECT_EQ(rowsOnDisk(file), (std::multimap<std::string, std::string>{{"a", "2"}, {"b", "3"}, {"c", "4.5"}}));

    store.deleteKey("b");
    // Deleting an absent key is no error and leaves the other rows alone.
    store.deleteKey("not there");
    EXPECT_EQ(rowsOnDisk(file), (std::multimap<std::string, std::string>{{"a", "2"}, {"c", "4.5"}}));
    store.deleteAll();
    EXPECT_TRUE(rowsOnDisk(file).empty());
}

TEST_F(KeyValueStoreFile, ValuesOutliveTheConnection) {
    {
        // The block closes this store before the file is opened again, so the values can only come
        // from the disk.
        KeyValueStore store(file.string());
        store.setString("greeting", "hello");
        store.setInt("count", 7);
    }
    KeyValueStore reopened(file.string());
    EXPECT_EQ(reopened.getString("greeting"), "hello");
    EXPECT_EQ(reopened.getInt("count"), 7);
}

TEST_F(KeyValueStoreFile, RefusedInputChangesNothing) {
    KeyValueStore store(file.string());
    store.setFloat("ratio", 1.5);
    // SQLite stores a NaN as NULL, which could not be read back as a float. It is refused before
    // the old value is touched; infinity is accepted.
    EXPECT_THROW(store.setFloat("ratio", std::nan("")), std::invalid_argument);
    EXPECT_EQ(store.getFloat("ratio"), 1.5);
    store.setFloat("far", INFINITY);
    EXPECT_EQ(store.getFloat("far"), INFINITY);
}

TEST_F(KeyValueStoreFile, AFileThatIsNoDatabaseIsAnErrorAndStaysAsItWas) {
    const std::string junk(4096, 'x');
    // The file already exists but holds no database. Opening it must throw and must not replace
    // the content with a new store.
    dir.write("store.db", junk);
    EXPECT_THROW(KeyValueStore store(file.string()), std::runtime_error);
    EXPECT_EQ(TempDir::read(file), junk);
    // The store does not create missing directories itself, so a path below one is an error.
    EXPECT_THROW(KeyValueStore store((dir.path() / "missing" / "store.db").string()), std::runtime_error);
}

TEST(EngineKeyValueStore, OpensInThePersistentDirectoryAndOutlivesTheEngine) {
    TempDir dir;
    const std::filesystem::path data = dir.path() / "user" / "data";  // made on first use
    {
        Engine engine;
        EXPECT_THROW(engine.keyValueStore(), std::runtime_error);  // no directory yet
        engine.settings().persistentDataDirectory = data.string();
        // The failed call above is not remembered: once the directory is set, the same engine
        // opens its store.
        engine.keyValueStore().setString("token", "abc");
        // Every call gives the same store, not a new connection.
        EXPECT_EQ(&engine.keyValueStore(), &engine.keyValueStore());
        EXPECT_EQ(engine.keyValueStore().path(), (data / KeyValueStore::FileName).string());
    }
    Engine next;
    next.settings().persistentDataDirectory = data.string();
    EXPECT_EQ(next.keyValueStore().getString("token"), "abc");
}

}  // namespace
