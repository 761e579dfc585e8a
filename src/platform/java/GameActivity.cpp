// GameActivity — the simulated activity, player, view and Rect classes.
#include "platform/java/GameActivity.h"

#include "platform/java/Instance.h"
#include "platform/java/Registry.h"
#include "platform/java/Value.h"

#include <memory>
#include <vector>

namespace java {
namespace {

// Builds a small set of Java classes that answer like a running game screen, then links two live
// objects. Rect and View work as a pair: the view writes the screen size into a Rect, whose height
// is worked out from its fields. Activity methods either go to the plain recorder or, for the
// access queries, give a programmable answer. The player class's static field leads to the
// activity, whose own field leads back to the player, so both classes are defined before either
// object is made.
constexpr const char* kViewClass = "android.view.View";
constexpr const char* kRectClass = "android.graphics.Rect";

// The activity's methods that only report to the SDK, by JNI descriptor.
struct VoidMethod {
    const char* name;
    const char* descriptor;
};

// Name and descriptor are registered exactly as spelled here, so altering either one defines a
// different method.
constexpr VoidMethod kActivityMethods[] = {
    {"autoLogin", "()V"},
    {"gusetLogin", "()V"},
    {"roVODLogin", "(Ljava/lang/String;)V"},
    {"startSDKLoginView", "()V"},
    {"reportServerCode", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"reportRoleLevel", "(Ljava/lang/String;)V"},
    {"exitLogin", "()V"},
    {"requestSDKUserProfile", "()V"},
    {"trackGameEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"requestSDKRcharge",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
     "Ljava/lang/String;Ljava/lang/String;I)V"},
    {"getSkuDetail", "(ILjava/lang/String;)V"},
    {"requestSDKGMChat", "()V"},
    {"openAppStore", "()V"},
    {"openBrowser", "(Ljava/lang/String;)V"},
    {"setLocalLanguage", "(Ljava/lang/String;)V"},
    {"requestOpenGallery", "()V"},
    {"requestOpenCamera", "()V"},
    {"requestGM", "()V"},
    {"requestSDKFAQView", "()V"},
    {"BindPlatform", "(Ljava/lang/String;)V"},
    {"UnbindPlatform", "(Ljava/lang/String;)V"},
    {"GetToken", "()V"},
    {"initBuglyInfo", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"customCatchedException", "(Ljava/lang/String;)V"},
    {"doLogin", "(Ljava/lang/String;)V"},
};

constexpr const char* kAccessQueries[] = {"canAccessCamera", "canAccessGallery", "canAccessGM"};

void defineRect() {
    Registry::define(kRectClass)
        .field("left", Value::ofInt(0))
        .field("top", Value::ofInt(0))
        .field("right", Value::ofInt(0))
        .field("bottom", Value::ofInt(0))
        .method("height", "()I", [](const std::shared_ptr<Instance>& self, const std::vector<Value>&) {
            // Subtracts in 64 bits, where two ints cannot overflow; the cast then wraps as Java
            // int arithmetic does. Bottom 2147483647 and top -1 give 2147483648, which is returned
            // as -2147483648.
            const std::int64_t height =
                std::int64_t{self->field("bottom").asInt()} - std::int64_t{self->field("top").asInt()};
            return Registry::answerOr("height", Value::ofInt(static_cast<std::int32_t>(height)));
        });
}

void defineView(int screenWidth, int screenHeight) {
    Registry::define(kViewClass)
        .method("getWindowVisibleDisplayFrame", "(Landroid/graphics/Rect;)V",
                [screenWidth, screenHeight](const std::shared_ptr<Instance>&, const std::vector<Value>& args) {
                    // The Rect is an output parameter: the caller reads the result from the same
                    // object. For a 750 by 1334 screen its bottom becomes 1334, and with top 0 so
                    // does its computed height.
                    const auto& rect = args.at(0).asInstance();
                    rect->setField("left", Value::ofInt(0));
                    rect->setField("top", Value::ofInt(0));
                    rect->setField("right", Value::ofInt(screenWidth));
                    rect->setField("bottom", Value::ofInt(screenHeight));
                    return Value();
                });
}

}  // namespace

void defineGameActivity(const GameActivityNames& names, int screenWidth, int screenHeight) {
    defineRect();
    defineView(screenWidth, screenHeight);
    Registry::define("android.os.Build$VERSION").staticField("SDK_INT", Value::ofInt(33));

    const JavaType activityType = JavaType::object(kGameActivityClass);
    const JavaType playerType = JavaType::object(names.playerClass);

    ClassDef& activity = Registry::define(kGameActivityClass);
    for (const VoidMethod& method : kActivityMethods) activity.method(method.name, method.descriptor, &recordOnly);
    // Each closure owns a copy of its query name, since it is called after this loop has ended.
    for (const char* query : kAccessQueries)
        activity.method(query, "()Z", [name = std::string(query)](const std::shared_ptr<Instance>&,
                                                                  const std::vector<Value>&) {
            return Registry::answerOr(name, Value::ofBoolean(true));
        });
    // Null for now, but typed as the player class, so the player object assigned below passes the
    // field's type check.
    activity.field(names.playerField, Value::null(playerType));

    Registry::define(names.playerClass)
        .staticField("currentActivity", Value::null(activityType))
        .method("getView", "()Landroid/view/View;", [](const std::shared_ptr<Instance>&, const std::vector<Value>&) {
            // Each call makes a new view. The screen size is held by the class's method, not by
            // the object, so the views answer alike.
            return Value::ofObject(Registry::newInstance(kViewClass));
        });

    // An object copies its class's instance fields when it is made, so the player field must be
    // declared before this point or setField would throw NoMember.
    auto player = Registry::newInstance(names.playerClass);
    auto current = Registry::newInstance(kGameActivityClass);
    current->setField(names.playerField, Value::ofObject(player));
    Registry::find(names.playerClass)->setStaticField("currentActivity", Value::ofObject(current));
}

}  // namespace java
