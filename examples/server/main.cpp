// kshost-server — the game server on loopback, for the demo and manual tests.
//
//   kshost-server [--host 127.0.0.1|::1] [--port N] [--echo] [--gzip]
//                 [--packet-id N]
//
// Prints "listening on HOST PORT" once it accepts clients and runs until
// interrupted.  --echo answers every client message with a server frame
// carrying it back (packet id --packet-id, body gzip with --gzip).
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include "GameServer.h"

namespace {

int usage(const std::string& problem) {
    std::cerr << "kshost-server: " << problem << "\n"
              << "usage: kshost-server [--host 127.0.0.1|::1] [--port N] [--echo] [--gzip] [--packet-id N]\n";
    return 2;
}

long number(const std::string& text, long low, long high) {
    std::size_t used = 0;
    const long value = std::stol(text, &used);
    if (used != text.size() || value < low || value > high) throw std::out_of_range(text);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    gameserver::GameServer::Options options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--echo") options.echo = true;
            else if (arg == "--gzip") options.echoGzip = true;
            else if (arg == "--host" && hasValue) options.address = argv[++i];
            else if (arg == "--port" && hasValue) options.port = static_cast<std::uint16_t>(number(argv[++i], 0, 65535));
            else if (arg == "--packet-id" && hasValue)
                options.echoPacketId = static_cast<std::int32_t>(number(argv[++i], INT32_MIN, INT32_MAX));
            else return usage("unknown or incomplete argument " + arg);
        }
    } catch (const std::exception&) {
        return usage("a number is out of range");
    }

    try {
        gameserver::GameServer server(options);
        std::cout << "listening on " << server.address().to_string() << " " << server.port() << std::endl;
        asio::io_context signals;
        asio::signal_set stop(signals, SIGINT, SIGTERM);
        stop.async_wait([](const asio::error_code&, int) {});
        signals.run();
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "kshost-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
