// KToolScriptBoundsTest — the bounds of the point formations and of Match as
// a script meets them: what fits comes back whole, what does not is an error
// the script catches, and the script goes on.
#include <gtest/gtest.h>

#include <string>

#include "ScriptFixture.h"
#include "script/KTool.h"

namespace {

class KToolScriptBounds : public ScriptFixture {
protected:
    // The error `call` raises, caught in Lua; "no error" when it raises none.
    static std::string pcallError(const std::string& call) {
        return eval("local K, V3 = Base.KTool, Engine.Vector3\n"
                    "local ok, message = pcall(function() return " + call + " end)\n"
                    "return ok and 'no error' or tostring(message)")
            .asString();
    }
};

TEST_F(KToolScriptBounds, AFullFormationIsATableOfEveryPoint) {
    const std::string bound = std::to_string(Base::KTool::MaxFormationPoints);
    EXPECT_EQ(eval("return #Base.KTool.GetParallelPoints(Engine.Vector3(0, 0, 0), Engine.Vector3(1, 0, 0), " + bound +
                   ", 1)")
                  .asInteger(),
              Base::KTool::MaxFormationPoints);
    EXPECT_EQ(eval("return #Base.KTool.GetSmartNpcPoints(Engine.Vector3(1, 0, 0), " + bound +
                   ", Engine.Vector3(0, 0, 0), 30, 2)")
                  .asInteger(),
              Base::KTool::MaxFormationPoints);
}

TEST_F(KToolScriptBounds, PastABoundIsAnErrorTheScriptCatches) {
    const std::string pastBound = std::to_string(Base::KTool::MaxFormationPoints + 1);
    const struct {
        std::string call;
        std::string message;
    } cases[] = {
        {"K.GetParallelPoints(V3(0, 0, 0), V3(1, 0, 0), " + pastBound + ", 1)", "the count " + pastBound + " is beyond the bound"},
        {"K.GetSmartNpcPoints(V3(1, 0, 0), 2147483647, V3(0, 0, 0), 30, 2)", "the count 2147483647 is beyond"},
        {"K.Match('x', ('('):rep(100000) .. (')'):rep(100000))", "MaxMatchPatternLength"},
        {"K.Match(('a'):rep(26) .. '!b', '(a*)*b')", "MaxMatchSteps"},
        {"K.Match(('a'):rep(200000), '^(a)*$')", "MaxMatchDepth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string message = pcallError(c.call);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_EQ(eval("return Base.KTool.Match('key=value', '(\\\\w+)=(\\\\w+)')[2]").asString(), "value");
}

}  // namespace
