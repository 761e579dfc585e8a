// ScriptedServer — the scripted actions as steps.
#include "ScriptedServer.h"

#include <utility>

namespace gameserver {

// Turns each scripted action into steps and passes them to the server's enqueue. SendSplit checks
// and cuts everything before it queues, so a refused split throws in the caller's thread with no
// piece queued.
ScriptedServer::ScriptedServer(std::string name, const std::string& address)
    : name_(std::move(name)), address_(ServerLoop::loopback(name_, address)) {}

void ScriptedServer::Send(Bytes bytes) { enqueue({Step{std::move(bytes)}}); }

void ScriptedServer::SendSplit(Bytes bytes, std::vector<std::size_t> pieces, std::chrono::milliseconds pause) {
    checkPieces(pieces);
    enqueue(SplitSteps(name_, bytes, pieces, pause));
}

void ScriptedServer::CloseConnection() { enqueue({Step{{}, {}, true}}); }

void ScriptedServer::checkPieces(const std::vector<std::size_t>&) const {}

}  // namespace gameserver
