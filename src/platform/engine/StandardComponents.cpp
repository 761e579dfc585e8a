// StandardComponents — the registration of the engine's own component classes.
#include "engine/StandardComponents.h"

#include "engine/BoxCollider.h"
#include "engine/ComponentTypes.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SphereCollider.h"

namespace engine {

void registerStandardComponents() {
    ComponentTypes::add<ParticleSystem>("ParticleSystem");
    ComponentTypes::add<BoxCollider>("BoxCollider");
    ComponentTypes::add<SphereCollider>("SphereCollider");
    ComponentTypes::add<Renderer>("Renderer");
}

}  // namespace engine
