/*
 * Checks that a component type registered under a string name can be added to an object by that
 * name and then takes part in frames. Registration and lookup go through static ComponentTypes
 * calls, while the Engine supplies the object and the steps that drive update().
 */
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using engine::Component;
using engine::ComponentTypes;
using engine::Engine;
using testing::HasSubstr;

namespace {

class Spinner : public Component {
public:
    int awakes = 0;
    int updates = 0;

protected:
    void awake() override { ++awakes; }
    void update() override { ++updates; }
};

class Other : public Component {};

TEST(ComponentTypes, ARegisteredNameAddsAWorkingComponent) {
    ComponentTypes::add<Spinner>("Spinner");
    ComponentTypes::add<Spinner>("Spinner");  // the same registration again is harmless
    EXPECT_TRUE(ComponentTypes::contains("Spinner"));

    Engine engine;
    Component* added = engine.createObject("a")->addComponent("Spinner");
    auto* spinner = dynamic_cast<Spinner*>(added);
    ASSERT_NE(spinner, nullptr);
    // awake() has already run inside addComponent, before any frame; update() waits for step().
    EXPECT_EQ(spinner->awakes, 1);
    engine.step(0.1);
    EXPECT_EQ(spinner->updates, 1);
}

TEST(ComponentTypes, UnknownAndTakenNamesAreClearErrors) {
    try {
        ComponentTypes::create("LuaBehavior");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("unknown component type \"LuaBehavior\""));
    }
    Engine engine;
    auto* object = engine.createObject("a");
    EXPECT_THROW(object->addComponent("LuaBehavior"), std::invalid_argument);
    // The failed add must leave no half-added component on the object.
    EXPECT_TRUE(object->components().empty());

    ComponentTypes::add<Spinner>("Taken");
    // Repeating a name is accepted for the same type, as above, but not for a different one.
    EXPECT_THROW(ComponentTypes::add<Other>("Taken"), std::invalid_argument);
    EXPECT_THROW(ComponentTypes::add<Other>(""), std::invalid_argument);
}

}  // namespace
