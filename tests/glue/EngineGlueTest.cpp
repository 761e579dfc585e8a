// EngineGlueTest — the engine's classes from Lua: vector and rotation maths
// through the operators, the clock advancing with frames, debug output on
// the console, scene objects and their components by name, geometry,
// property blocks, curves, the enumerator and the list of integers, and the
// results of an HTTP request.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GlueFixture.h"
#include "boot/ScriptApi.h"
#include "platform/engine/HttpRequest.h"
#include "platform/engine/Renderer.h"
#include "platform/lua/Stack.h"
#include "support/FrameWait.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Evaluates small pieces of Lua against the registered engine classes and compares the results
// with values worked out by hand. Most tests first run a setup chunk that leaves its objects in
// Lua globals, then query them one expression at a time through number, truth and eval. The C++
// side steps the engine wherever a result depends on frames, as with the clock, destruction at the
// end of a frame and the HTTP request.
class EngineGlue : public GlueFixture {
protected:
    void SetUp() override { KSFramework::ScriptApi::RegisterAll(env); }
    // The code must return something; the first result is kept and further ones are dropped.
    lua::Value eval(const std::string& code) { return env.run(code, "engine glue").at(0); }
    // Takes an expression, not statements, since return is put in front of it. It can see globals
    // set by earlier chunks but not their locals.
    double number(const std::string& expression) { return eval("return " + expression).asNumber(); }
    bool truth(const std::string& expression) { return eval("return " + expression).asBoolean(); }
};

TEST_F(EngineGlue, VectorMathsRunThroughTheOperators) {
    // Assigned without local on purpose: each later expression is a chunk of its own and reaches
    // a, b and V3 as globals.
    env.run("V3 = Engine.Vector3 a = V3(1, 2, 3) b = V3(4, -5, 6)", "vectors");
    struct Case {
        const char* expression;
        double expected;
    };
    // Dot is 1*4 + 2*(-5) + 3*6 = 12. Lerp at 0.5 gives x = 1 + (4 - 1) * 0.5 = 2.5, while t = 7
    // counts as 1 and gives b.x = 4.
    const Case cases[] = {
        {"(a + b).x", 5},           {"(a - b).y", 7},  {"(a * 2).z", 6},
        {"(2 * a).y", 4},           {"(b / 2).x", 2},  {"(-a).z", -3},
        {"V3(3, 4, 0).magnitude", 5}, {"V3(0, 3, 4).normalized.z", 0.8},
        {"V3.Dot(a, b)", 12},       {"V3.Cross(V3(1, 0, 0), V3(0, 1, 0)).z", 1},
        {"V3.Lerp(a, b, 0.5).x", 2.5}, {"V3.Lerp(a, b, 7).x", 4},  // t is clamped
        {"V3.Distance(V3(1, 1, 1), V3(1, 4, 5))", 5},
        {"Engine.Vector2.Distance(Engine.Vector2(0, 0), Engine.Vector2(6, 8))", 10},
        {"(Engine.Vector4(1, 2, 3, 4) + Engine.Vector4(1, 1, 1, 1)).w", 5},
        {"Engine.Vector4.Dot(Engine.Vector4(1, 2, 3, 4), Engine.Vector4.one)", 10},
        {"V3.up.y + V3.zero.y", 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(number(c.expression), c.expected, 1e-5) << c.expression;
    // The two sides are separate objects, so comparing by identity would give false here.
    EXPECT_TRUE(truth("a + b == V3(5, -3, 9)")) << "== compares by value";
    EXPECT_FALSE(truth("a == b"));
    EXPECT_EQ(eval("return tostring(V3(1, 2.5, -3))").asString(), "(1.00, 2.50, -3.00)");
    // Normalize changes c in place: its length is 5, so x becomes 3 / 5 = 0.6.
    env.run("c = V3(3, 0, 4) c:Normalize()", "vectors");
    EXPECT_NEAR(number("c.x"), 0.6, 1e-6);
    // A writable copy: changing a result leaves the vector it came from alone.
    EXPECT_EQ(number("(function() local s = a + b s.x = 100 return a.x end)()"), 1);
    const std::string error = pcallError("return a + 1");
    EXPECT_NE(error.find("Engine.Vector3.__add"), std::string::npos) << error;
    EXPECT_NE(error.find("Engine.Vector3 expected, got integer"), std::string::npos) << error;
}

TEST_F(EngineGlue, QuaternionsRotateVectorsAndCombine) {
    env.run("Q = Engine.Quaternion V3 = Engine.Vector3", "rotations");
    // A quarter turn about y carries the z axis onto the x axis.
    EXPECT_NEAR(number("(Q.Euler(0, 90, 0) * V3(0, 0, 1)).x"), 1, 1e-5);
    // Lua groups * from the left, so the two quarter turns first combine into a half turn about z,
    // which then sends x to -1.
    EXPECT_NEAR(number("(Q.AngleAxis(90, V3(0, 0, 1)) * Q.AngleAxis(90, V3(0, 0, 1)) * V3(1, 0, 0)).x"), -1, 1e-5);
    EXPECT_NEAR(number("Q.Angle(Q.identity, Q.Euler(0, 60, 0))"), 60, 1e-3);
    EXPECT_NEAR(number("Q.Slerp(Q.identity, Q.Euler(0, 90, 0), 0.5).eulerAngles.y"), 45, 1e-3);
    EXPECT_NEAR(number("(Q.Inverse(Q.Euler(30, 0, 0)) * Q.Euler(30, 0, 0)).w"), 1, 1e-5);
    // Lerp gives 2 + 2 * 0.25 = 2.5 and Clamp cuts 9 down to 5, together 7.5.
    EXPECT_NEAR(number("Engine.Math.Lerp(2, 4, 0.25) + Engine.Math.Clamp(9, 0, 5)"), 7.5, 1e-6);
    // The short way round through 360 is +20, not -340.
    EXPECT_NEAR(number("Engine.Math.DeltaAngle(350, 10)"), 20, 1e-4);
    EXPECT_EQ(eval("return Engine.Math.RoundToInt(2.5)").asInteger(), 2) << "halves go to the even neighbour";
    // In Lua 1/0 is infinity and raises nothing itself, so the error comes from the conversion to
    // an integer.
    EXPECT_NE(pcallError("return Engine.Math.FloorToInt(1/0)").find("no integer value"), std::string::npos);
}

TEST_F(EngineGlue, TheClockAdvancesWithFramesAndItsScaleIsTheScripts) {
    // The frame lengths are binary fractions, so the sums below are exact. Two frames of 0.25 give
    // a time of 0.5; the later 0.5 frame at half scale adds 0.25 to time but its full 0.5 to the
    // real time, which gives 0.75 and 1.0.
    engine.step(0.25);
    engine.step(0.25);
    EXPECT_EQ(eval("return Engine.Time.frameCount").asInteger(), 2);
    EXPECT_DOUBLE_EQ(number("Engine.Time.time"), 0.5);
    env.run("Engine.Time.timeScale = 0.5", "time");
    EXPECT_DOUBLE_EQ(engine.timeScale(), 0.5);
    engine.step(0.5);
    EXPECT_DOUBLE_EQ(number("Engine.Time.deltaTime"), 0.25);
    EXPECT_DOUBLE_EQ(number("Engine.Time.unscaledDeltaTime"), 0.5);
    EXPECT_DOUBLE_EQ(number("Engine.Time.time"), 0.75);
    EXPECT_DOUBLE_EQ(number("Engine.Time.realtimeSinceStartup"), 1.0);
    EXPECT_NE(pcallError("Engine.Time.timeScale = -1").find("time scale"), std::string::npos);
    EXPECT_DOUBLE_EQ(engine.timeScale(), 0.5) << "a refused scale changes nothing";
}

TEST_F(EngineGlue, DebugOutputReachesTheConsoleAtItsSeverity) {
    env.run("Engine.Debug.Log('hello') Engine.Debug.LogWarning(42) Engine.Debug.LogError(true) "
            "Engine.Debug.Assert(1 == 1, 'fine') Engine.Debug.Assert(false, 'broken')",
            "debug");
    const auto messages = console.messages();
    // Five calls leave four messages, because the assertion that holds writes nothing.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].severity, base::Severity::Log);
    EXPECT_EQ(messages[0].text, "hello");
    EXPECT_EQ(messages[1].severity, base::Severity::Warning);
    EXPECT_EQ(messages[1].text, "42");
    EXPECT_EQ(messages[2].severity, base::Severity::Error);
    // The boolean is written as True, not in Lua's own spelling true.
    EXPECT_EQ(messages[2].text, "True");
    EXPECT_EQ(messages[3].text, "Assertion failed: broken");
}

TEST_F(EngineGlue, ScriptsBuildSceneObjectsAndFindComponentsByName) {
    env.run(R"(
        root = Engine.SceneObject('root')
        child = Engine.SceneObject('child')
        child.transform.parent = root.transform
        child.transform.localPosition = Engine.Vector3(1, 2, 3)
        root.transform.position = Engine.Vector3(10, 0, 0)
        renderer = child:AddComponent('MeshRenderer')
        camera = root:AddComponent('Camera')
        camera.isMain = true
        block = Engine.MaterialPropertyBlock()
        block:SetFloat('_Glow', 0.5)
        block:SetColor('_Tint', Engine.Color.red)
        renderer:SetPropertyBlock(block)
    )", "scene");
    // The child's local position was set before the root moved, so the world position has to
    // follow the parent: 10 + 1 = 11.
    EXPECT_DOUBLE_EQ(number("child.transform.position.x"), 11);
    EXPECT_TRUE(truth("child:GetComponent('Renderer') == renderer")) << "a base class name finds it";
    EXPECT_TRUE(truth("child:GetComponent('Engine.MeshRenderer') == renderer"));
    EXPECT_TRUE(truth("child:GetComponent('Camera') == nil"));
    EXPECT_TRUE(truth("Engine.Camera.main == camera"));
    env.run("camera.enabled = false", "scene");
    EXPECT_TRUE(truth("Engine.Camera.main == nil")) << "a disabled camera is not the main one";
    EXPECT_TRUE(truth("renderer.gameObject == child and renderer.transform == child.transform"));
    EXPECT_EQ(eval("return Engine.SceneObject.Find('child').name").asString(), "child");
    // The renderer keeps a copy of the block; reading it back gives the values.
    env.run("block:Clear() got = Engine.MaterialPropertyBlock() renderer:GetPropertyBlock(got)", "scene");
    EXPECT_DOUBLE_EQ(number("got:GetFloat('_Glow')"), 0.5);
    EXPECT_DOUBLE_EQ(number("got:GetColor('_Tint').r"), 1);
    EXPECT_DOUBLE_EQ(number("got:GetFloat('_Tint')"), 0) << "a value of another kind reads as 0";
    EXPECT_NE(pcallError("root:AddComponent('Teleporter')").find("Teleporter"), std::string::npos);
    // Destroyed at the end of the frame, then gone for scripts too.
    env.run("Engine.Object.Destroy(child)", "scene");
    // A frame of zero length is enough to carry out the pending destruction.
    engine.step(0.0);
    EXPECT_TRUE(truth("Engine.SceneObject.Find('child') == nil"));
}

TEST_F(EngineGlue, TheEnumeratorWalksTheChildrenAndLuaSequences) {
    // An enumerator starts before its first element, so MoveNext must run before Current is read,
    // and again after Reset. Once MoveNext has returned false, Current is nil, which is what after
    // records. The children come out in the order they were attached.
    env.run(R"(
        root = Engine.SceneObject('root')
        for _, name in ipairs({'a', 'b', 'c'}) do
            Engine.SceneObject(name).transform:SetParent(root.transform)
        end
        names = {}
        local e = root.transform:GetEnumerator()
        while e:MoveNext() do names[#names + 1] = e.Current.gameObject.name end
        after = e.Current
        e:Reset()
        e:MoveNext()
        first = e.Current.gameObject.name
        local numbers = Engine.Enumerator({10, 20})
        sum = 0
        while numbers:MoveNext() do sum = sum + numbers.Current end
    )", "enumerator");
    EXPECT_EQ(eval("return table.concat(names, ' ')").asString(), "a b c");
    EXPECT_TRUE(eval("return after").isNil());
    EXPECT_EQ(eval("return first").asString(), "a");
    EXPECT_EQ(eval("return sum").asInteger(), 30);
}

TEST_F(EngineGlue, IntegerListsAndCurvesAreMadeFromLua) {
    // Adding 1 makes the list 3, 1, 4, 1 and Remove takes out a single 1, which leaves three
    // numbers with the sum 8. Indices start at 1, as in Lua tables. The curve's third key goes in
    // at time 1, between the two it was made with.
    env.run(R"(
        list = Engine.Int32List({3, 1, 4})
        list:Add(1)
        removed = list:Remove(1)
        curve = Engine.AnimationCurve({Engine.Keyframe(0, 0), Engine.Keyframe(2, 10)})
        curve:AddKey(1, 8)
    )", "collections");
    EXPECT_EQ(eval("return list.Count").asInteger(), 3);
    EXPECT_EQ(eval("return list[1] + list[2] + list[3]").asInteger(), 8);
    EXPECT_TRUE(eval("return removed").asBoolean());
    // 2^40 is a whole number that Lua itself holds without loss, so it is the list's element size
    // that refuses it.
    EXPECT_NE(pcallError("list:Add(2^40)").find("out of range"), std::string::npos) << "a 32-bit list";
    EXPECT_DOUBLE_EQ(number("curve:Evaluate(1)"), 8);
    // Time 5 lies past the last key at 2, so the curve holds that key's value.
    EXPECT_DOUBLE_EQ(number("curve:Evaluate(5)"), 10);
    EXPECT_EQ(eval("return curve.length").asInteger(), 3);
    EXPECT_NEAR(number("Engine.AnimationCurve.Linear(0, 0, 1, 4):Evaluate(0.25)"), 1, 1e-6);
}

TEST_F(EngineGlue, PlanesBoundsAndRectsAnswerTheirQuestions) {
    // The plane faces up at height 2, and the first ray starts 8 above it. Its direction has
    // length 2, yet along is 8 and not 4, so distance is measured along the unit direction. The
    // second ray runs parallel to the plane and misses. The box spans -1 to 1 on each axis until
    // Encapsulate stretches x to 3.
    env.run(R"(
        V3 = Engine.Vector3
        ground = Engine.Plane(V3(0, 1, 0), V3(0, 2, 0))
        hit, along = ground:Raycast(Engine.Ray(V3(0, 10, 0), V3(0, -2, 0)))
        miss = ground:Raycast(Engine.Ray(V3(0, 10, 0), V3(1, 0, 0)))
        box = Engine.Bounds(V3(0, 0, 0), V3(2, 2, 2))
        box:Encapsulate(V3(3, 0, 0))
        rect = Engine.Rect(0, 0, 10, 5)
    )", "geometry");
    EXPECT_TRUE(truth("hit"));
    EXPECT_DOUBLE_EQ(number("along"), 8);
    EXPECT_FALSE(truth("miss"));
    // Height -1 is 3 below the plane, and the side away from the normal counts as negative.
    EXPECT_DOUBLE_EQ(number("ground:GetDistanceToPoint(V3(5, -1, 5))"), -3);
    EXPECT_DOUBLE_EQ(number("box.max.x + box.min.x"), 2);
    EXPECT_TRUE(truth("box:Contains(V3(2.5, 0.5, 0)) and not box:Contains(V3(0, 2, 0))"));
    // The lower edges belong to the rectangle and the upper ones do not: (0, 0) is inside, while x
    // = 10 is outside.
    EXPECT_TRUE(truth("rect:Contains(Engine.Vector2(0, 0)) and not rect:Contains(Engine.Vector2(10, 1))"));
    EXPECT_DOUBLE_EQ(number("rect.center.y"), 2.5);
}

// An empty component, needed just as something to start the request's routine on.
class Host : public engine::Component {};

TEST_F(EngineGlue, ScriptsReadAResponseBodyWholeAsBytesAndText) {
    // Zero bytes and bytes above 127 in the middle: neither may cut or change it.
    const std::string body = std::string("head\0\xff\x80tail", 11) + std::string(100000, 'b');
    testing_support::LoopbackHttpServer web;
    web.server().Get("/body", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(body, "application/octet-stream");
    });
    web.start();
    const auto request = engine::HttpRequest::get(web.url("/body"));
    engine.createObject("Host")->addComponent<Host>()->startRoutine(engine::HttpRequest::send(request));
    // The send routine moves on with the engine's frames, so the wait has to step them instead of
    // just sleeping.
    ASSERT_TRUE(testing_support::runFramesUntil(engine, [&] { return request->isDone(); }));
    // Pushed as a shared_ptr, the form the class is held in here, so it goes through the typed
    // stack; lua_setglobal then pops it and names it.
    lua::Stack<std::shared_ptr<engine::HttpRequest>>::push(env.state(), request);
    lua_setglobal(env.state(), "request");
    setGlobal("expected", lua::Value(body));
    // Each read gives the whole body, the same each time.
    EXPECT_TRUE(truth("request.bytes == expected and request.bytes == expected"));
    EXPECT_TRUE(truth("request.text == expected"));
}

}  // namespace
