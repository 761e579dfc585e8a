// SwarmProbe — the boot has ended when the first update runs: Main boots in
// the start step of the first frame, before any update.
#include "SwarmProbe.h"

#include "base/Console.h"
#include "boot/Main.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"

namespace kshost {

SwarmProbe::SwarmProbe(SwarmClient& client, SwarmStats& stats)
    : client_(client),
      stats_(stats),
      token_(base::Console::subscribe([&client, &stats](const base::ConsoleMessage& message) {
          if (message.severity != base::Severity::Error) return;
          ++client.errors;
          stats.event(client.index, "error", "\"text\":" + SwarmStats::quoted(message.text));
      })) {}

SwarmProbe::~SwarmProbe() { base::Console::unsubscribe(token_); }

void SwarmProbe::update() {
    if (++client_.frames == 1) booted();
}

// After every update and routine: a script that connects or closes is seen
// in its own frame.
void SwarmProbe::lateUpdate() {
    const engine::Ref<KSFramework::NetworkManager>& network = KSFramework::NetworkManager::state().Instance;
    const bool connected = network && network->IsConnected();
    if (connected == connected_) return;
    connected_ = connected;
    stats_.event(client_.index, connected ? "connect" : "disconnect",
                 "\"frame\":" + std::to_string(engine().frameCount()));
}

void SwarmProbe::booted() {
    // A failed boot ends the client after this frame, with its error.
    const engine::Ref<KSFramework::Main>& main = KSFramework::Main::state().Instance;
    if (main && main->bootFailure()) return;
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - client_.started);
    stats_.event(client_.index, "boot", "\"ms\":" + std::to_string(static_cast<std::uint64_t>(took.count())));
}

}  // namespace kshost
