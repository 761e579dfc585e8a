// Stage — the client's stage and its driver object.
#include "platform/ui/Stage.h"

#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Relations.h"
#include "platform/ui/StageDriver.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Tweens.h"

namespace ui {
namespace {

// The stage of the client world, and the restart flag.
struct StageState {
    std::unique_ptr<Stage> stage;
    bool restarting = false;
};

StageState& state() { return base::World::current().get<StageState>(); }
std::unique_ptr<Stage>& current() { return state().stage; }

void makeDriver() {
    if (!engine::Engine::hasCurrent()) return;
    engine::Engine& engine = engine::Engine::current();
    if (engine.find(Stage::DriverObjectName)) return;
    engine::SceneObject* object = engine.createObject(std::string(Stage::DriverObjectName));
    object->markSurvivesSceneLoad();
    object->addComponent<StageDriver>();
}

// Each object's relations, parents before their children, skipping the
// subtrees where none has any.  Applying moves and sizes objects only, so
// the children stay as they are during the walk.
void applyRelations(const Component& component) {
    for (const auto& child : component.children()) {
        std::size_t holders = child->relationHolders();
        if (holders == 0) continue;
        if (Relations* relations = child->relationsIfAny()) {
            relations->apply();
            --holders;
        }
        // Holders below it make it a component: only components have children.
        if (holders > 0) applyRelations(static_cast<const Component&>(*child));
    }
}

}  // namespace

Stage& Stage::instance() {
    if (!current()) instantiate();
    return *current();
}

bool Stage::hasInstance() { return current() != nullptr; }

bool Stage::restarting() { return state().restarting; }

void Stage::setRestarting(bool raised) { state().restarting = raised; }

void Stage::instantiate() {
    dispose();
    int width = 1080, height = 1920;
    if (engine::Engine::hasCurrent()) {
        const engine::Settings& settings = engine::Engine::current().settings();
        width = settings.screenWidth;
        height = settings.screenHeight;
    }
    current().reset(new Stage(std::make_shared<Root>(width, height)));
    makeDriver();
}

void Stage::dispose() {
    if (!current()) return;
    // Hooks run by the disposal may ask for the stage: it stays until done.
    std::shared_ptr<Root> root = current()->root_;
    root->dispose();
    current().reset();
    Input::clearTouches();
}

void Stage::update(double delta) {
    if (restarting()) return;
    Timers::update(delta);
    Tweens::update(delta);
    root_->applyContentScale();
    applyRelations(*root_);
}

}  // namespace ui
