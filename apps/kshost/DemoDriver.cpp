// DemoDriver — one look at the servers, Main and the start window per frame.
#include "DemoDriver.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "GameServer.h"
#include "Quantities.h"
#include "UpdateServer.h"
#include "boot/Main.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Object.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Stage.h"

namespace kshost {
namespace {

// These strings tie the driver to the game's start window: if the status widget's path or either
// expected text changes there, the run stays in its step until the deadline.
constexpr const char* kStatus = "MainWin/_status";
constexpr const char* kStartButton = "MainWin/_btnStart";
constexpr const char* kLoggedIn = "Logged in as ";
constexpr const char* kStarted = "Started!";
// Seconds of game time with music after the start, before the run ends.
constexpr double kPlaySeconds = 3.0;

}  // namespace

// The clock starts at construction, so the limit covers the boot too. deadline_ is computed from
// start_, which relies on start_ being declared first in the class. The servers and the report are
// borrowed pointers that must outlive the driver.
DemoDriver::DemoDriver(Servers servers, std::string screenshot, std::chrono::seconds timeLimit, DemoReport* report)
    : servers_(servers),
      screenshot_(std::move(screenshot)),
      start_(std::chrono::steady_clock::now()),
      deadline_(start_ + timeLimit),
      report_(report) {
    enter(Step::Checking, "booting the installed version; its hot-update script asks " + servers_.update->url() +
                              " for a newer one");
}

void DemoDriver::enter(Step step, const std::string& what) {
    step_ = step;
    stepName_ = what;
    // Booting has the value 0, so Checking prints as [1/5] and Playing as [5/5]; a step added
    // between them shifts the numbers.
    std::cout << "demo: [" << static_cast<int>(step) << "/" << static_cast<int>(Step::Playing) << "] " << what
              << std::endl;
}

void DemoDriver::showDownload() {
    const std::uint64_t bytes = servers_.update->bytesSent();
    // Called once a frame, so a line appears only when the byte count has changed since the last
    // one.
    if (bytes == shownBytes_) return;
    shownBytes_ = bytes;
    std::cout << "demo:       downloaded " << counted(servers_.update->filesSent(), "file") << ", " << sizeText(bytes)
              << std::endl;
}

// A missing stage and a failed widget lookup both give nullopt, so callers can poll from the first
// frame on.
std::optional<std::string> DemoDriver::status() {
    if (!ui::Stage::hasInstance()) return std::nullopt;
    try {
        return ui::Input::find(kStatus).text();
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

void DemoDriver::update() {
    if (step_ == Step::Done) return;
    // Real time, checked ahead of the steps: a step whose condition comes true in the frame past
    // the deadline still counts as stuck, Playing included.
    if (std::chrono::steady_clock::now() > deadline_) {
        report_->stuckAt = stepName_;
        finish();
        return;
    }
    showDownload();
    // Each frame advances by one step at most.
    switch (step_) {
    case Step::Checking:
        if (KSFramework::Main::Restarted()) enter(Step::Restarting, "restarting the script side into the downloaded version");
        break;
    case Step::Restarting:
        if (servers_.game->connectionCount() > 0)
            enter(Step::LoggingIn, "the game connects to the game server on port " +
                                       std::to_string(servers_.game->port()) + " and logs in");
        break;
    case Step::LoggingIn:
        if (status().value_or("").starts_with(kLoggedIn)) {
            enter(Step::Clicking, "logged in; clicking the start window's button");
            // The step is already Clicking here, so the button is clicked once and not again every
            // frame.
            ui::Input::click(kStartButton);
        }
        break;
    case Step::Clicking:
        // An empty optional compares unequal, so a missing window just keeps the step waiting.
        if (status() == kStarted) {
            enter(Step::Playing, "the game has started; letting the music play");
            playingSince_ = engine().time();
        }
        break;
    case Step::Playing:
        // Measured in game time, unlike the deadline: music started at 12.5 ends the run at 15.5.
        if (engine().time() >= playingSince_ + kPlaySeconds) finish();
        break;
    case Step::Booting:
    case Step::Done: break;
    }
}

void DemoDriver::finish() {
    report_->filesDownloaded = servers_.update->filesSent();
    report_->bytesDownloaded = servers_.update->bytesSent();
    report_->restarted = KSFramework::Main::Restarted();
    // Without a connection the count keeps its default of 0.
    if (servers_.game->connectionCount() > 0)
        report_->messagesAnswered = servers_.game->WaitForMessages(0, std::chrono::milliseconds(0)).size();
    report_->status = status().value_or("");
    report_->frames = engine().frameCount();
    report_->fps = engine().targetFrameRate();
    report_->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (ui::Stage::hasInstance()) {
        const base::Bytes png = ui::Painter::renderPng(ui::Stage::instance().root());
        std::ofstream out(screenshot_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) throw std::runtime_error("cannot write the screenshot " + screenshot_);
    }
    // Done turns any later update into a no-op, so the report is filled once.
    step_ = Step::Done;
    engine().requestQuit();
}

}  // namespace kshost
