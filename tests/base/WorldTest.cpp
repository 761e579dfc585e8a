/*
 * Checks how a world makes, finds and ends its pieces, of which it holds one per type. A piece is
 * made by get, merely looked up by find, and destroyed by drop, by endGeneration or with the
 * world. Each test piece writes its number to the thread's listening EndLog as it is destroyed, so
 * the order of endings can be compared as a list. The last tests cover the current world, which
 * WorldScope sets for its own thread and puts back when it ends.
 */
#include "base/World.h"

#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

using base::World;
using base::WorldScope;

namespace {

// The pieces ended on this thread, by number, while a test listens.
thread_local std::vector<int>* ended = nullptr;

struct EndLog {
    std::vector<int> numbers;
    // The thread's pointer leads into this object, so the log must stay in place while it listens,
    // and a thread can have one listener at a time. Pieces that end after the log is gone record
    // nothing.
    EndLog() { ended = &numbers; }
    ~EndLog() { ended = nullptr; }
};

// N makes each piece a type of its own, which is what a world tells pieces apart by. It is also
// the starting value, so a value equal to N shows a freshly made piece.
template <int N, bool Generation = false>
struct Piece {
    static constexpr bool perGeneration = Generation;
    int value = N;
    ~Piece() {
        if (ended) ended->push_back(N);
    }
};

template <int N>
using ScriptPiece = Piece<N, true>;

// Makes a piece of the world that is ending it.
template <int N, class Made>
struct MakerPiece : Piece<N, Made::perGeneration> {
    // This body runs before the destructor of the base, so the new piece exists before N is
    // logged.
    ~MakerPiece() { World::current().get<Made>(); }
};

}  // namespace

TEST(World, APieceIsMadeOnFirstUseAndIsTheSameUntilItEnds) {
    World world;
    EXPECT_EQ(world.find<Piece<1>>(), nullptr);
    Piece<1>& piece = world.get<Piece<1>>();
    piece.value = 7;
    EXPECT_EQ(&world.get<Piece<1>>(), &piece);
    EXPECT_EQ(world.find<Piece<1>>(), &piece);

    EndLog log;
    world.drop<Piece<1>>();
    EXPECT_EQ(log.numbers, std::vector<int>{1});
    EXPECT_EQ(world.find<Piece<1>>(), nullptr);
    EXPECT_EQ(world.get<Piece<1>>().value, 1);  // made afresh

    World other;
    EXPECT_EQ(other.find<Piece<1>>(), nullptr);
}

TEST(World, PiecesEndNewestFirst) {
    EndLog log;
    {
        World world;
        world.get<Piece<1>>();
        world.get<Piece<3>>();
        world.get<Piece<2>>();
        world.get<Piece<1>>();  // a use is not a making
    }
    // Made in the order 1, 3, 2, so the reverse is 2, 3, 1. The numbers are out of sequence on
    // purpose of the check: sorting by number would give another list.
    EXPECT_EQ(log.numbers, (std::vector<int>{2, 3, 1}));
}

TEST(World, TheGenerationEndsItsOwnPiecesOnly) {
    EndLog log;
    {
        World world;
        world.get<Piece<1>>();
        world.get<ScriptPiece<10>>();
        world.get<Piece<2>>();
        world.get<ScriptPiece<20>>().value = 5;
        EXPECT_EQ(world.generation(), 0u);

        world.endGeneration();
        EXPECT_EQ(log.numbers, (std::vector<int>{20, 10}));
        EXPECT_EQ(world.generation(), 1u);
        EXPECT_NE(world.find<Piece<1>>(), nullptr);
        EXPECT_NE(world.find<Piece<2>>(), nullptr);
        EXPECT_EQ(world.find<ScriptPiece<20>>(), nullptr);
        EXPECT_EQ(world.get<ScriptPiece<20>>().value, 20);  // the next generation's own
        log.numbers.clear();
    }
    // The world's end takes the generation's pieces first.
    EXPECT_EQ(log.numbers, (std::vector<int>{20, 2, 1}));
}

TEST(World, APieceMadeWhilePiecesEndIsEndedToo) {
    EndLog log;
    World world;
    WorldScope scope(world);
    // Ending piece 10 makes piece 11 in the same generation, so endGeneration has to go on until
    // none is left: 10 is logged first, then 11.
    world.get<MakerPiece<10, ScriptPiece<11>>>();
    world.endGeneration();
    EXPECT_EQ(log.numbers, (std::vector<int>{10, 11}));
    EXPECT_EQ(world.find<ScriptPiece<11>>(), nullptr);

    log.numbers.clear();
    {
        // No scope is opened for this world, and the outer one is current here. That 5 and 3 still
        // appear in the log shows that a world is the current one while it ends its pieces.
        World ending;
        ending.get<Piece<1>>();
        ending.get<MakerPiece<2, Piece<3>>>();
        ending.get<MakerPiece<4, ScriptPiece<5>>>();
    }
    // Piece 4 belongs to the generation and goes first, making 5, which ends next. Then 2, the
    // newest of the rest, makes 3, which ends before the older 1.
    EXPECT_EQ(log.numbers, (std::vector<int>{4, 5, 2, 3, 1}));
}

TEST(World, ScopesNestAndPutBackTheWorldBefore) {
    World& test = World::current();
    {
        World outer;
        WorldScope outerScope(outer);
        EXPECT_EQ(&World::current(), &outer);
        {
            World inner;
            WorldScope innerScope(inner);
            EXPECT_EQ(&World::current(), &inner);
        }
        EXPECT_EQ(&World::current(), &outer);
    }
    EXPECT_EQ(&World::current(), &test);

    // The current world is kept per thread, so a new thread starts with none: currentOrNull gives
    // null, and current throws.
    std::thread([] {
        EXPECT_EQ(World::currentOrNull(), nullptr);
        EXPECT_THROW(World::current(), std::logic_error);
    }).join();
}

TEST(World, TwoWorldsOnTwoThreadsEachSeeTheirOwnPieces) {
    // Both threads write, then both read: a piece shared between the worlds
    // would show the other thread's number.
    std::latch written(2);
    const auto client = [&](int number, std::vector<int>& into) {
        World world;
        WorldScope scope(world);
        World::current().get<Piece<100>>().value = number;
        World::current().get<ScriptPiece<101>>().value = -number;
        written.arrive_and_wait();
        into = {World::current().get<Piece<100>>().value, World::current().get<ScriptPiece<101>>().value};
    };
    std::vector<int> first, second;
    std::thread a(client, 1, std::ref(first));
    std::thread b(client, 2, std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(first, (std::vector<int>{1, -1}));
    EXPECT_EQ(second, (std::vector<int>{2, -2}));
    // The test's own world was current on this thread throughout and must have received nothing
    // from the two clients.
    EXPECT_EQ(World::current().find<Piece<100>>(), nullptr);
}
