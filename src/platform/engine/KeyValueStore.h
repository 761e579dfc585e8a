// KeyValueStore — the engine's durable key-value settings: strings, integers
// and floats by key, in an SQLite database file.
//
// One row per key; a value keeps the kind it was set with, and reading it as
// another kind answers as for an absent key.  Every change is its own
// committed transaction with the journal synced, so a crash right after a
// set loses nothing that was set.  The engine owns one store
// (Engine::keyValueStore); tests open their own over a temporary file.
// Failures of the database (a file that is not a database, a full disk)
// throw std::runtime_error with SQLite's message.  Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The file name of the engine's store inside the persistent data directory.
    static constexpr const char* FileName = "settings.db";

    // Opens the database at `path`, creating the file (not its directory)
    // when missing.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& path() const noexcept { return path_; }

    bool hasKey(const std::string& key);
    // The value set under `key` with that kind, or nullopt.
    std::optional<std::string> getString(const std::string& key);
    std::optional<std::int64_t> getInt(const std::string& key);
    std::optional<double> getFloat(const std::string& key);

    // Each replaces whatever `key` held, of any kind.
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, std::int64_t value);
    void setFloat(const std::string& key, double value);

    void deleteKey(const std::string& key);
    void deleteAll();

private:
    class Statement;

    // A prepared statement of this connection, made on first use and reset
    // for every use after.
    Statement statement(sqlite3_stmt*& cached, const char* sql);
    template <class T>
    std::optional<T> get(const std::string& key, int storageClass, T (*read)(sqlite3_stmt*));
    template <class T>
    void put(const std::string& key, const T& value);
    [[noreturn]] void fail(const std::string& action) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
