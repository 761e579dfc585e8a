// ObjectUtil_lua — the script glue of ObjectUtil: its static helpers under
// KSFramework.ObjectUtil, scene objects and components crossing as handles.
#include "util/ObjectUtil.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Class.h"

namespace KSFramework {

void ObjectUtil::RegisterGlue(lua::Env& env) {
    using DestroyObject = void (*)(engine::SceneObject*);
    using DestroyComponent = void (*)(engine::Component*);
    lua::Class<ObjectUtil>(env, "KSFramework.ObjectUtil")
        .staticMethod("SetActive", &ObjectUtil::SetActive)
        .staticMethod("GetTransform", &ObjectUtil::GetTransform)
        .staticMethod("GetObjectActive", &ObjectUtil::GetObjectActive)
        .staticMethod("SetCameraPos", &ObjectUtil::SetCameraPos)
        .staticMethod("SetObjectRotation", &ObjectUtil::SetObjectRotation)
        .staticMethod("GetCameraTran", &ObjectUtil::GetCameraTran)
        .staticMethod("SetObjectTransform", &ObjectUtil::SetObjectTransform)
        .staticMethod("LogPos", &ObjectUtil::LogPos)
        .staticMethod("LerpCameraPos", &ObjectUtil::LerpCameraPos)
        .staticMethod("SetTexture", &ObjectUtil::SetTexture)
        .staticMethod("SetScale", &ObjectUtil::SetScale)
        .staticMethod("AttachChild", &ObjectUtil::AttachChild)
        // The scene-object form first: it is the one a nil argument reaches.
        .staticMethod("Destroy", static_cast<DestroyObject>(&ObjectUtil::Destroy))
        .staticMethod("Destroy", static_cast<DestroyComponent>(&ObjectUtil::Destroy));
}

}  // namespace KSFramework
