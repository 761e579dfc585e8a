// StandardComponents — the registration of the engine's own component classes.
#include "platform/engine/StandardComponents.h"

#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/VideoPlayer.h"

namespace engine {

void registerStandardComponents() {
    ComponentTypes::add<ParticleSystem>("ParticleSystem");
    ComponentTypes::add<BoxCollider>("BoxCollider");
    ComponentTypes::add<SphereCollider>("SphereCollider");
    ComponentTypes::add<Renderer>("Renderer");
    ComponentTypes::add<MeshRenderer>("MeshRenderer");
    ComponentTypes::add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentTypes::add<Camera>("Camera");
    ComponentTypes::add<Animation>("Animation");
    ComponentTypes::add<Animator>("Animator");
    // Not in templates, but scripts add the sources and players they set up
    // themselves (AddComponent by name).
    ComponentTypes::add<AudioSource>("AudioSource");
    ComponentTypes::add<VideoPlayer>("VideoPlayer");
}

}  // namespace engine
