// KeyValueStore — SQLite storage of the settings, one prepared statement per
// operation.
#include "platform/engine/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value in the
// storage class it was bound with: TEXT, INTEGER or REAL.
constexpr const char* kSchema =
    "PRAGMA synchronous = FULL;"
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";

constexpr const char* kSelect = "SELECT value FROM entries WHERE key = ?1";
// The primary key makes a second insert of a key conflict, and REPLACE then drops the old row, so
// the new value brings its own storage class.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM entries";

// How long a call waits for a lock held by another connection before it gives up and ends in
// fail().
constexpr int kBusyTimeoutMs = 2000;

}  // namespace

// One use of a cached statement: binds, steps, and on leaving resets the
// statement and its bindings so the next use starts clean.
class KeyValueStore::Statement {
public:
    Statement(const KeyValueStore& store, sqlite3_stmt* statement) : store_(store), statement_(statement) {}
    // A SELECT that stopped on a row holds its read lock until the reset. The reset repeats the
    // code of a failed step, which can be ignored because step() has already thrown for it.
    ~Statement() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    // A copy would reset the shared statement a second time, perhaps in the middle of a use.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw std::length_error("KeyValueStore: a key or value of " + std::to_string(text.size()) +
                                    " bytes is too long");
        // The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite
        // take its own copy, so `text` need not outlive the call.
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement& bind(int index, double value) {
        check(sqlite3_bind_double(statement_, index, value));
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        // A write runs to completion in a single step and gives SQLITE_DONE, so false means
        // finished, not failed.
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) store_.fail("step");
        return false;
    }
    sqlite3_stmt* get() const noexcept { return statement_; }

private:
    void check(int result) const {
        if (result != SQLITE_OK) store_.fail("bind");
    }

    const KeyValueStore& store_;
    // Borrowed from the store's cache; the store's destructor finalizes it, not this class.
    sqlite3_stmt* statement_;
};

// A constructor that throws never reaches the destructor, so the local guard closes the connection
// on each failure. fail() builds its message before unwinding starts, while the handle is still
// open to ask.
KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    // SQLite usually hands back a connection even when opening fails; it carries the error text
    // and still has to be closed.
    const int opened = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    struct CloseOnFailure {
        sqlite3*& db;
        bool armed = true;
        ~CloseOnFailure() {
            if (armed) sqlite3_close(std::exchange(db, nullptr));
        }
    } guard{db_};
    if (opened != SQLITE_OK) fail("open");
    // Set before the schema runs, so that creating the table also waits for a lock.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) fail("open");
    guard.armed = false;
}

KeyValueStore::~KeyValueStore() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Those never used are null, which sqlite3_finalize ignores.
    for (sqlite3_stmt* statement : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

// `cached` refers to the member itself, so the first call fills it and later calls skip the
// prepare. Uses of one cached statement must not overlap, since they would share its bindings and
// position.
KeyValueStore::Statement KeyValueStore::statement(sqlite3_stmt*& cached, const char* sql) {
    if (!cached && sqlite3_prepare_v2(db_, sql, -1, &cached, nullptr) != SQLITE_OK) fail("prepare");
    return Statement(*this, cached);
}

// sqlite3_errmsg describes the connection's most recent call, so call this straight after the one
// that failed.
void KeyValueStore::fail(const std::string& action) const {
    const char* message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    throw std::runtime_error("KeyValueStore " + action + " failed for \"" + path_ + "\": " + message);
}

// The temporary Statement lives until the end of the full expression, so the reset happens after
// step() has answered.
bool KeyValueStore::hasKey(const std::string& key) { return statement(select_, kSelect).bind(1, key).step(); }

template <class T>
std::optional<T> KeyValueStore::get(const std::string& key, int storageClass, T (*read)(sqlite3_stmt*)) {
    Statement query = statement(select_, kSelect);
    // The stored class must match exactly: after setFloat(key, 3.0) the row holds a REAL, so
    // getInt gives nullopt rather than 3.
    if (!query.bind(1, key).step() || sqlite3_column_type(query.get(), 0) != storageClass) return std::nullopt;
    // Has to read while `query` is alive, as its reset invalidates the column data.
    return read(query.get());
}

template <class T>
void KeyValueStore::put(const std::string& key, const T& value) {
    // T picks the bind overload and thereby the storage class that get() later compares.
    statement(upsert_, kUpsert).bind(1, key).bind(2, value).step();
}

std::optional<std::string> KeyValueStore::getString(const std::string& key) {
    return get<std::string>(key, SQLITE_TEXT, [](sqlite3_stmt* row) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The byte count, not a terminator, sets the length, so text with zero bytes inside comes
        // back whole.
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
}

std::optional<std::int64_t> KeyValueStore::getInt(const std::string& key) {
    // The return type is spelled out because SQLite's 64-bit type may be a different type from
    // std::int64_t, and the lambda would then not convert to the `read` pointer.
    return get<std::int64_t>(key, SQLITE_INTEGER, [](sqlite3_stmt* row) -> std::int64_t { return sqlite3_column_int64(row, 0); });
}

std::optional<double> KeyValueStore::getFloat(const std::string& key) {
    return get<double>(key, SQLITE_FLOAT, [](sqlite3_stmt* row) { return sqlite3_column_double(row, 0); });
}

void KeyValueStore::setString(const std::string& key, const std::string& value) { put(key, value); }

void KeyValueStore::setInt(const std::string& key, std::int64_t value) { put(key, value); }

void KeyValueStore::setFloat(const std::string& key, double value) {
    // SQLite stores NaN as NULL, which would read back as no value at all.
    if (std::isnan(value)) throw std::invalid_argument("KeyValueStore::setFloat: NaN cannot be stored under \"" + key + "\"");
    put(key, value);
}

// Deleting an absent key matches no row and still ends in SQLITE_DONE, so it is no error.
void KeyValueStore::deleteKey(const std::string& key) { statement(delete_, kDelete).bind(1, key).step(); }

void KeyValueStore::deleteAll() { statement(deleteAll_, kDeleteAll).step(); }

}  // namespace engine
