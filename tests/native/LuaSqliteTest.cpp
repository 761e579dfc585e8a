// Tests of the "sqlite" module as a script sees it.
#include "LuaTestState.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using native_testing::LuaTestState;

// Creates a table of three kinds of row through each bind style.
constexpr const char* kFillInventory = R"lua(
    local sqlite = require "sqlite"
    function fillInventory(db)
      check(db:exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, weight REAL, icon BLOB, note TEXT)"),
            sqlite.OK, "create")
      local insert = db:prepare("INSERT INTO items (name, weight, icon, note) VALUES (?, ?, ?, ?)")
      check(insert:bind_values("sword", 3.5, nil, "sharp"), sqlite.OK, "bind_values")
      check(insert:bind_blob(3, "\0\1\2"), sqlite.OK, "bind_blob")
      check(insert:step(), sqlite.DONE, "first insert")
      check(db:last_insert_rowid(), 1, "first rowid")
      check(insert:reset(), sqlite.OK, "reset")
      check(insert:bind(1, "shield"), sqlite.OK, "bind name")
      check(insert:bind(2, 8), sqlite.OK, "bind integer")
      check(insert:bind(3, nil), sqlite.OK, "bind nil")
      check(insert:bind(4, true), sqlite.OK, "bind boolean")
      check(insert:step(), sqlite.DONE, "second insert")
      check(insert:finalize(), sqlite.OK, "finalize")
      local named = db:prepare("INSERT INTO items (name, weight) VALUES (:name, $weight)")
      check(named:bind_parameter_count(), 2, "parameter count")
      check(named:bind_names({name = "bow", weight = 1.25}), sqlite.OK, "bind_names")
      check(named:step(), sqlite.DONE, "third insert")
      check(db:changes(), 1, "changes")
      check(db:total_changes(), 3, "total changes")
      named:finalize()
    end
)lua";

// Reads the same three rows back through each iterator style, a prepared statement and exec with a
// callback. Ids follow insertion order, so sorting by id gives sword, shield, bow.
TEST(LuaSqlite, CreateInsertSelectInMemory) {
    LuaTestState lua;
    // This chunk only defines fillInventory as a global, which the next chunk in the same
    // interpreter calls. Its local sqlite ends with the chunk, so each script requires the module
    // for itself.
    ASSERT_EQ(lua.run(kFillInventory), "");
    // The weights are 3.5, 8 and 1.25, so the bound limit of 2 selects sword and shield. A reset
    // keeps that binding, so each nrows pass over the statement adds the same two names and heavy
    // ends at 4. Positions differ by call: bind and the row tables count from 1, while get_value
    // and get_name count from 0. The shield's note was bound as true, which is stored as 1 and
    // reads back as a string because the column is TEXT.
    EXPECT_EQ(lua.run(R"lua(
        local sqlite = require "sqlite"
        local db = sqlite.open_memory()
        fillInventory(db)

        local names = {}
        for row in db:nrows("SELECT * FROM items ORDER BY id") do names[#names + 1] = row.name end
        check(table.concat(names, ","), "sword,shield,bow", "nrows names")

        local sword
        for row in db:rows("SELECT id, name, weight, icon, note FROM items WHERE id = 1") do sword = row end
        check(sword[1], 1, "integer column")
        check(math.type(sword[1]), "integer", "integer type")
        check(sword[3], 3.5, "real column")
        check(sword[4], "\0\1\2", "blob column")
        check(sword[5], "sharp", "text column")

        local count = 0
        for id, name, note in db:urows("SELECT id, name, note FROM items WHERE id = 2") do
          count = count + 1
          check(name, "shield", "urows name")
          check(note, "1", "boolean stored as 1")
        end
        check(count, 1, "urows count")

        local query = db:prepare("SELECT name, note FROM items WHERE weight > ? ORDER BY weight")
        check(query:columns(), 2, "columns")
        check(query:get_name(1), "note", "get_name")
        check(table.concat(query:get_names(), ","), "name,note", "get_names")
        check(query:get_value(0), nil, "no row yet")
        query:bind(1, 2)
        check(query:step(), sqlite.ROW, "step")
        check(query:get_value(0), "sword", "get_value")
        check(query:get_values()[2], "sharp", "get_values")
        check(query:get_named_values().name, "sword", "get_named_values")
        query:reset()
        local heavy = {}
        for row in query:nrows() do heavy[#heavy + 1] = row.name end
        check(table.concat(heavy, ","), "sword,shield", "statement nrows")
        for row in query:nrows() do heavy[#heavy + 1] = row.name end
        check(#heavy, 4, "statement iterates again after the end")
        check(query:finalize(), sqlite.OK, "finalize query")

        local seen = {}
        local code = db:exec("SELECT name, weight FROM items ORDER BY id", function(udata, n, values, columns)
          check(udata, "tag", "udata")
          check(n, 2, "column count")
          check(columns[2], "weight", "column name")
          seen[#seen + 1] = values[1]
          return 0
        end, "tag")
        check(code, sqlite.OK, "exec with callback")
        check(table.concat(seen, ","), "sword,shield,bow", "exec rows")
        check(db:close(), sqlite.OK, "close")
    )lua"),
              "");
}

TEST(LuaSqlite, DataSurvivesInAFile) {
    testing_support::TempDir dir;
    const auto path = dir.path() / "save.db";
    LuaTestState lua;
    ASSERT_EQ(lua.run(kFillInventory), "");
    lua.setGlobal("PATH", path.string());
    EXPECT_EQ(lua.run(R"lua(
        local sqlite = require "sqlite"
        local db = sqlite.open(PATH)
        fillInventory(db)
        check(db:close(), sqlite.OK, "close")
    )lua"),
              "");
    // Shows that the path reached the file system; a database kept in memory would pass the script
    // above just as well.
    EXPECT_TRUE(std::filesystem::is_regular_file(path));

    // A separate interpreter shares no Lua globals or handles with the first, so the three counted
    // rows have to come from the file. PATH must be set again for the same reason.
    LuaTestState second;
    second.setGlobal("PATH", path.string());
    EXPECT_EQ(second.run(R"lua(
        local sqlite = require "sqlite"
        local db = sqlite.open(PATH)
        local total = 0
        for n in db:urows("SELECT count(*) FROM items") do total = n end
        check(total, 3, "rows after reopening")
        db:close()
    )lua"),
              "");
}

// Separates the two ways a failure reaches a script. Bad SQL in exec, prepare or open comes back
// as a result code, or as nil with a code and message. Wrong Lua arguments, and iterators given
// bad SQL, raise an error, so those calls go through pcall.
TEST(LuaSqlite, BadSqlReportsTheError) {
    LuaTestState lua;
    // The insert statement goes through its states in order. Key 1 already exists, so step gives
    // CONSTRAINT, and bind then gives MISUSE until the reset. After it, index 5 is out of RANGE
    // for a single parameter, while a table value, or two values for one parameter, raises. The
    // statement stays unfinalized up to the close, which must still return OK and finalize it.
    EXPECT_EQ(lua.run(R"lua(
        local sqlite = require "sqlite"
        local db = sqlite.open_memory()
        check(db:exec("SELEC 1"), sqlite.ERROR, "exec of bad SQL")
        assert(db:errmsg():find("syntax error"), db:errmsg())
        check(db:errcode(), sqlite.ERROR, "errcode")

        local stmt, code, message = db:prepare("SELECT * FROM missing")
        check(stmt, nil, "prepare of bad SQL")
        check(code, sqlite.ERROR, "prepare code")
        assert(message:find("no such table"), message)

        stmt, code, message = db:prepare("  -- only a comment")
        check(stmt, nil, "prepare of no SQL")
        assert(message:find("no SQL statement"), message)

        for _, iterate in ipairs({db.nrows, db.rows, db.urows}) do
          local ok, err = pcall(iterate, db, "SELECT nope FROM WHERE")
          check(ok, false, "iterator over bad SQL")
          assert(err:find("syntax error"), err)
        end

        db:exec("CREATE TABLE t (k INTEGER PRIMARY KEY)")
        db:exec("INSERT INTO t VALUES (1)")
        local insert = db:prepare("INSERT INTO t VALUES (?)")
        insert:bind(1, 1)
        check(insert:step(), sqlite.CONSTRAINT, "duplicate key")
        check(insert:bind(1, 2), sqlite.MISUSE, "binding a stepped statement before its reset")
        insert:reset()
        check(insert:bind(5, 1), sqlite.RANGE, "parameter out of range")
        local ok, err = pcall(insert.bind, insert, 1, {})
        check(ok, false, "binding a table")
        assert(err:find("cannot bind a table"), err)
        ok, err = pcall(insert.bind_values, insert, 1, 2)
        check(ok, false, "bind_values count")
        assert(err:find("2 values given for 1 parameters"), err)
        ok, err = pcall(insert.get_value, insert, 3)
        check(ok, false, "column out of range")
        check(db:close(), sqlite.OK, "close with an unfinalized statement")
        check(insert:isopen(), false, "statement finalized by close")

        local none, openCode, openMessage = sqlite.open("/nonexistent-dir/x/y.db")
        check(none, nil, "open in a missing directory")
        check(openCode, sqlite.CANTOPEN, "open code")
        assert(type(openMessage) == "string")
        none, openCode = sqlite.open("a\0b.db")
        check(none, nil, "path with a NUL byte")
    )lua"),
              "");
}

// A callback can end exec in two ways: a nonzero return gives the ABORT code, and a Lua error
// passes through exec to the caller's pcall. Closing the database from within the callback is
// refused with an error.
TEST(LuaSqlite, ExecCallbackCanAbortOrFail) {
    LuaTestState lua;
    // In the first exec the callback returns 1 on the first row, so calls stays at 1 and the
    // INSERT of 4 is not reached, which the final count of 3 confirms. The error case compares
    // with the string "2" because exec hands column values over as text. The last count and close
    // also show that the connection still works after these failures.
    EXPECT_EQ(lua.run(R"lua(
        local sqlite = require "sqlite"
        local db = sqlite.open_memory()
        db:exec("CREATE TABLE t (v); INSERT INTO t VALUES (1), (2), (3)")
        local calls = 0
        check(db:exec("SELECT v FROM t; INSERT INTO t VALUES (4)", function() calls = calls + 1; return 1 end),
              sqlite.ABORT, "aborted exec")
        check(calls, 1, "callback calls before the abort")

        local ok, err = pcall(db.exec, db, "SELECT v FROM t", function(_, _, values)
          if values[1] == "2" then error("row two is bad") end
          return 0
        end)
        check(ok, false, "callback error")
        assert(tostring(err):find("row two is bad"), err)

        ok, err = pcall(db.exec, db, "SELECT v FROM t", function() db:close() end)
        check(ok, false, "close inside exec")
        assert(err:find("inside its exec"), err)

        local rows = 0
        for _ in db:nrows("SELECT v FROM t") do rows = rows + 1 end
        check(rows, 3, "database still usable, nothing inserted by the aborted exec")
        check(db:close(), sqlite.OK, "close after callback errors")
    )lua"),
              "");
}

TEST(LuaSqlite, UseAfterCloseIsALuaError) {
    LuaTestState lua;
    // Pairs a snippet with part of the error it must raise. Calls through db report the closed
    // database; the others report a finalized statement, whether finalized by hand, as loose was,
    // or by db:close(), as stmt and iterate were.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"db:close()", "closed sqlite database"},
        {"db:exec('SELECT 1')", "closed sqlite database"},
        {"db:prepare('SELECT 1')", "closed sqlite database"},
        {"db:errmsg()", "closed sqlite database"},
        {"stmt:step()", "finalized sqlite statement"},
        {"stmt:finalize()", "finalized sqlite statement"},
        {"stmt:bind(1, 1)", "finalized sqlite statement"},
        {"stmt:get_values()", "finalized sqlite statement"},
        {"loose:finalize()", "finalized sqlite statement"},
        {"iterate()", "finalized sqlite statement"},
    };
    // The handles are globals because each snippet runs later as its own chunk. Only one of the
    // two rows is read through iterate, so the close cuts that iterator off halfway.
    ASSERT_EQ(lua.run(R"lua(
        local sqlite = require "sqlite"
        db = sqlite.open_memory()
        db:exec("CREATE TABLE t (v); INSERT INTO t VALUES (1), (2)")
        stmt = db:prepare("SELECT v FROM t")
        loose = db:prepare("SELECT 1")
        check(loose:finalize(), sqlite.OK, "first finalize")
        iterate = db:nrows("SELECT v FROM t")
        check(iterate().v, 1, "first row")
        check(db:close(), sqlite.OK, "first close")
        check(db:isopen(), false, "isopen after close")
        check(tostring(db), "sqlite database (closed)", "tostring")
    )lua"),
              "");
    for (const auto& c : cases) {
        // The chunk catches the snippet's error, checks that there was one, and raises it again
        // with level 0, which adds no position, so that run returns it. If the snippet succeeds,
        // check raises "call: expected false, got true" instead, which lacks the expected text and
        // fails the search below.
        const std::string error = lua.run(std::string("local ok, err = pcall(function() ") + c.code +
                                          " end) check(ok, false, 'call') error(err, 0)");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.code << " -> " << error;
    }
}

TEST(LuaSqlite, CollectingOpenHandlesReleasesThem) {
    testing_support::TempDir dir;
    LuaTestState lua;
    lua.setGlobal("PATH", (dir.path() / "gc.db").string());
    // Garbage collection is what must release the handles here, as the loop closes nothing. The
    // collect at the top of a round runs once the previous round's locals are out of scope, and
    // one more after the loop covers round 20. BEGIN EXCLUSIVE needs the file free of other
    // connections' locks, so it would expose a surviving reader.
    EXPECT_EQ(lua.run(R"lua(
        local sqlite = require "sqlite"
        -- Each round leaves a connection with a half-read query, which holds
        -- a lock that would block the next round's insert until collected.
        for i = 1, 20 do
          collectgarbage()
          local db = sqlite.open(PATH)
          db:exec("CREATE TABLE IF NOT EXISTS t (v)")
          local stmt = db:prepare("INSERT INTO t VALUES (?)")
          stmt:bind(1, i)
          check(stmt:step(), sqlite.DONE, "insert of round " .. i)
          for _ in db:nrows("SELECT v FROM t") do break end
        end
        collectgarbage()
        local db = sqlite.open(PATH)
        local total
        for n in db:urows("SELECT count(*) FROM t") do total = n end
        check(total, 20, "every abandoned connection committed and let go")
        check(db:exec("BEGIN EXCLUSIVE; COMMIT"), sqlite.OK, "no connection left holding a lock")
        db:close()
    )lua"),
              "");
}

// The first interpreter is destroyed at the end of the loop body, before the second is created in
// the same process. Anything the module kept from the first, such as a pointer into its state,
// would be stale in round 1.
TEST(LuaSqlite, UsableInASecondFreshState) {
    for (int round = 0; round < 2; ++round) {
        LuaTestState lua;
        EXPECT_EQ(lua.run(R"lua(
            local sqlite = require "sqlite"
            local db = sqlite.open_memory()
            check(db:exec("CREATE TABLE t (v); INSERT INTO t VALUES (42)"), sqlite.OK, "exec")
            for v in db:urows("SELECT v FROM t") do check(v, 42, "value") end
            check(db:close(), sqlite.OK, "close")
        )lua"),
                  "")
            << "round " << round;
    }
}

}  // namespace
