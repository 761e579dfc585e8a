// Relations_lua — UI.Relations and UI.RelationType.
#include "platform/ui/Relations.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Object.h"

namespace ui {
namespace {

// Makes relations usable from Lua by registering the enum of relation types and the class itself.
// Adding, removing and clearing are bound straight to Relations' own methods, while the count
// passes through a small adapter that narrows the unsigned container size to an int.
int sizeOf(const Relations& relations) { return static_cast<int>(relations.size()); }

}  // namespace

void registerRelationsGlue(lua::Env& env) {
    using enum RelationType;
    // The using enum above lets each enumerator be written bare here. The string is the name
    // scripts see, so a new enumerator stays out of their reach until it gets its own entry in
    // this list.
    lua::Enum<RelationType>(env, "UI.RelationType")
        .value("Left_Left", Left_Left).value("Left_Center", Left_Center).value("Left_Right", Left_Right)
        .value("Center_Center", Center_Center)
        .value("Right_Left", Right_Left).value("Right_Center", Right_Center).value("Right_Right", Right_Right)
        .value("Top_Top", Top_Top).value("Top_Middle", Top_Middle).value("Top_Bottom", Top_Bottom)
        .value("Middle_Middle", Middle_Middle)
        .value("Bottom_Top", Bottom_Top).value("Bottom_Middle", Bottom_Middle).value("Bottom_Bottom", Bottom_Bottom)
        .value("Width", Width).value("Height", Height).value("Size", Size)
        .value("LeftExt_Left", LeftExt_Left).value("LeftExt_Right", LeftExt_Right)
        .value("RightExt_Left", RightExt_Left).value("RightExt_Right", RightExt_Right)
        .value("TopExt_Top", TopExt_Top).value("TopExt_Bottom", TopExt_Bottom)
        .value("BottomExt_Top", BottomExt_Top).value("BottomExt_Bottom", BottomExt_Bottom);
    // The size property has a getter and no setter, so the count changes through the four methods.
    lua::Class<Relations>(env, "UI.Relations")
        .method("Add", &Relations::add)
        .method("Remove", &Relations::remove)
        .method("ClearFor", &Relations::clearFor)
        .method("ClearAll", &Relations::clearAll)
        .property("size", &sizeOf);
}

}  // namespace ui
