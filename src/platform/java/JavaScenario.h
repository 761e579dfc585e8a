// JavaScenario — a scripted Java side for headless runs: what the platform's
// Java code answers and what it delivers to the host, and when.  Game teams
// use it to test login, purchase and notification flows without a device.
//
// The file is one JSON object (docs/java-scenario.md):
//
//   {
//     "answers":    { "canAccessCamera": false, "GetImgId": 7 },
//     "deliveries": [ { "frame": 5, "object": "SdkBridge", "method": "JavaCallLua",
//                       "text": "{\"luaFun\":\"OnLogin\"}" } ]
//   }
//
// An answer is a JSON boolean (Java boolean), integer (int, or long beyond
// the int range) or string (String), for every Java method of that name.
// A delivery calls METHOD with TEXT on the scene object OBJECT in frame N
// (N >= 1), as Java code calling into the host does; deliveries of one frame
// keep the file's order.  Anything else in the file is an error naming the
// file and the entry.
#pragma once

#include "platform/java/Value.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace java {

class JavaScenario {
public:
    struct Delivery {
        std::uint64_t frame = 0;
        std::string object;
        std::string method;
        std::string text;
    };

    // Throws std::runtime_error naming `origin` (the file) and what is wrong.
    static JavaScenario parse(std::string_view json, const std::string& origin);
    static JavaScenario load(const std::filesystem::path& file);

    // Programs the answers into the Registry; the classes must be defined
    // (a name no class answers is a JavaError).
    void applyAnswers() const;
    // Sends the deliveries of `frame` through Registry::sendMessage.
    void deliver(std::uint64_t frame) const;

    const std::vector<std::pair<std::string, Value>>& answers() const noexcept { return answers_; }
    const std::vector<Delivery>& deliveries() const noexcept { return deliveries_; }

private:
    std::vector<std::pair<std::string, Value>> answers_;
    std::vector<Delivery> deliveries_;
};

}  // namespace java
