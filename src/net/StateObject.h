// StateObject — one connection attempt or connection of the game socket.
//
// A state is made for every new socket and never reused once closed.  Its
// receive arrays and batch belong to its receive completions, which never
// overlap; the batch feeds the queues of the world that opened it, within
// the bounds that world had then.
// Every call on `workSocket` and the send queue is made under `socketLock`:
// the main thread sends and closes while the worker thread receives, and the
// socket object itself is not safe for concurrent calls.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include <asio/ip/tcp.hpp>

#include "base/Bytes.h"
#include "base/WorldConsole.h"
#include "net/ByteBuffer.h"
#include "net/NetQueues.h"
#include "net/ReadBatch.h"
#include "net/ReceiveBounds.h"

namespace KSFramework {

class StateObject {
public:
    static constexpr std::int32_t MAX_READ = 8192;

    StateObject(asio::ip::tcp::socket socket, std::shared_ptr<NetQueues> queues, ReceiveBounds bounds)
        : batch(std::move(queues), bounds), workSocket(std::move(socket)) {}

    // Target of every socket read.
    base::Bytes byteBuffer = base::Bytes(MAX_READ);
    // Received bytes not yet cut into frames.
    ByteBuffer receiveBuffer;
    // The messages of a read on their way to the queue.
    ReadBatch batch;
    // Set once, by whoever closes the connection first; completions that find
    // it set do nothing.
    std::atomic<bool> closed{false};
    // True from a successful connect until the connection fails or closes.
    std::atomic<bool> connected{false};

    asio::ip::tcp::socket workSocket;
    // The console of the world that connected: the completions log there.
    std::shared_ptr<base::WorldConsole> console = base::WorldConsole::sharedOfThisThread();
    std::mutex socketLock;
    // Frames waiting to go out, oldest first; one write is in flight at a time
    // so that frames never interleave on the stream.
    std::deque<base::Bytes> sendQueue;
    std::size_t sendOffset = 0;
    bool sending = false;
};

}  // namespace KSFramework
