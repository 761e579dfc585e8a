// GameActivity — the simulated Java side of the game's Android application,
// as far as the host's platform SDK bridge reaches it:
//
//   <player class>      the engine's player class; its static field
//                       "currentActivity" holds the activity, and its
//                       objects answer "getView"
//   GameActivity        com.kshost.app.GameActivity: the platform SDK's
//                       methods (logins, purchases, role reports, store,
//                       browser, camera and gallery, support screens, crash
//                       details, event tracking, "doLogin"); the field
//                       <player field> holds the engine's player object
//   android.view.View   "getWindowVisibleDisplayFrame" fills a Rect with the
//                       whole screen (no keyboard shown)
//   android.graphics.Rect   fields left, top, right, bottom; "height"
//   android.os.Build$VERSION   static int SDK_INT = 33
//
// Every method is recorded with its Java types (Registry).  The three access
// queries answer true, Rect.height() its bottom minus top; Registry::setAnswer
// reprograms any of them ("height" 934 models a keyboard over the lower part
// of a 1334-pixel screen).
#pragma once

#include <string>

namespace java {

struct GameActivityNames {
    std::string playerClass;  // the engine's player class
    std::string playerField;  // the activity's field holding the player object
};

inline constexpr const char* kGameActivityClass = "com.kshost.app.GameActivity";

// Defines (or redefines) the classes above for a screen of that size in pixels.
void defineGameActivity(const GameActivityNames& names, int screenWidth, int screenHeight);

}  // namespace java
