// kshost-server — the game server on loopback, for the demo and manual tests.
//
//   kshost-server [--host 127.0.0.1|::1] [--port N] [--echo] [--gzip]
//                 [--packet-id N] [--kcp]
//
// Prints "listening on HOST PORT" once it accepts clients and runs until
// interrupted.  --echo answers every client message with a server frame
// carrying it back (packet id --packet-id, body gzip with --gzip).  --kcp
// serves KCP over UDP instead of TCP, with KCP's server frames (no gzip).
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include "GameServer.h"
#include "KcpGameServer.h"

namespace {

constexpr const char* kUsage =
    "usage: kshost-server [--host 127.0.0.1|::1] [--port N] [--echo] [--gzip] [--packet-id N] [--kcp]\n"
    "\n"
    "  --host       loopback address to listen on (default 127.0.0.1)\n"
    "  --port       port to listen on (default: any free port)\n"
    "  --echo       answer every client message with a server frame carrying it back\n"
    "  --gzip       echo frames with a gzip body (TCP only)\n"
    "  --packet-id  packet id of echo frames (default 1)\n"
    "  --kcp        serve KCP over UDP instead of TCP: client frames as KCP messages, server\n"
    "               frames without the compression flag, one message each\n"
    "\n"
    "Prints \"listening on HOST PORT\" and runs until interrupted.\n";

int usage(const std::string& problem) {
    std::cerr << "kshost-server: " << problem << "\n" << kUsage;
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
    bool kcp = false;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--help") {
                std::cout << kUsage;
                return 0;
            }
            if (arg == "--echo") options.echo = true;
            else if (arg == "--kcp") kcp = true;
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
        // The stop signals are caught from before the port is announced, so
        // that whoever read the announcement can stop the server at once.
        asio::io_context signals;
        asio::signal_set stop(signals, SIGINT, SIGTERM);
        stop.async_wait([](const asio::error_code&, int) {});
        const auto serve = [&signals](auto& server) {
            std::cout << "listening on " << server.address().to_string() << " " << server.port() << std::endl;
            signals.run();
            server.Stop();
        };
        if (kcp) {
            if (options.echoGzip) return usage("--gzip has no meaning with --kcp");
            gameserver::KcpGameServer server({options.address, options.port, options.echo, options.echoPacketId});
            serve(server);
        } else {
            gameserver::GameServer server(options);
            serve(server);
        }
    } catch (const std::exception& e) {
        std::cerr << "kshost-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
