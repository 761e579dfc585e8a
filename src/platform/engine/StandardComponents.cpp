// StandardComponents — the registration of the engine's own component classes.
#include "platform/engine/StandardComponents.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SphereCollider.h"

namespace engine {

void registerStandardComponents() {
    ComponentTypes::add<ParticleSystem>("ParticleSystem");
    ComponentTypes::add<BoxCollider>("BoxCollider");
    ComponentTypes::add<SphereCollider>("SphereCollider");
    ComponentTypes::add<Renderer>("Renderer");
}

}  // namespace engine
