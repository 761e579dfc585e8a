// DemoDriver — the player of `kshost demo`: an engine component that
// watches the run go through its steps (boot, update check, download,
// restart, login, window), shows each step and the download's progress on
// standard output, clicks the start window's button once the login is
// through, and ends the run a little after the game has started, with a
// screenshot of the stage.  What it saw goes into a DemoReport.  A run that
// does not reach the end within the time allowed ends with the step it was
// stuck at.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace gameserver {
class GameServer;
class UpdateServer;
}  // namespace gameserver

namespace kshost {

struct DemoReport {
    std::string stuckAt;              // empty once the demo got to the end
    std::uint64_t filesDownloaded = 0;
    std::uint64_t bytesDownloaded = 0;
    bool restarted = false;
    std::size_t messagesAnswered = 0;  // client messages the game server echoed back in gzip frames
    std::string status;               // the start window's status line at the end
    std::uint64_t frames = 0;
    double seconds = 0;
    int fps = 0;  // the frame rate the run was paced to at the end
};

class DemoDriver : public engine::Component {
public:
    struct Servers {
        gameserver::UpdateServer* update = nullptr;
        gameserver::GameServer* game = nullptr;
    };

    DemoDriver(Servers servers, std::string screenshot, std::chrono::seconds timeLimit, DemoReport* report);

    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<DemoDriver>(*this); }

protected:
    void update() override;

private:
    // Shown numbered from Checking to Playing.
    enum class Step { Booting, Checking, Restarting, LoggingIn, Clicking, Playing, Done };

    void enter(Step step, const std::string& what);
    void showDownload();
    void finish();
    // The start window's status line, nothing while there is no window.
    static std::optional<std::string> status();

    Servers servers_;
    std::string screenshot_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point deadline_;
    DemoReport* report_;
    Step step_ = Step::Booting;
    std::string stepName_;
    std::uint64_t shownBytes_ = 0;
    double playingSince_ = 0;  // game time
};

}  // namespace kshost
