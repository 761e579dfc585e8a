// ScriptCallback — how a failed or discarded script callback is reported.
#include "platform/lua/ScriptCallback.h"

#include <string>

#include "base/Console.h"
#include "base/Log.h"
#include "platform/lua/Error.h"
#include "platform/lua/StaleHandle.h"

namespace lua {

void reportCallbackFailure(std::string_view what, std::exception_ptr failure) noexcept {
    try {
        try {
            std::rethrow_exception(failure);
        } catch (const StaleHandle&) {
            KSFramework::Log::Debug("{0} was discarded: its scripts are gone", what);
        } catch (const Error& error) {
            std::string text = std::string(what) + " failed: " + error.message();
            if (!error.traceback().empty()) text += "\n" + error.traceback();
            base::Console::error(text);
        } catch (const std::exception& error) {
            base::Console::error(std::string(what) + " failed: " + error.what());
        } catch (...) {
            base::Console::error(std::string(what) + " failed: unknown exception");
        }
    } catch (...) {
        // Out of memory while reporting: the failure stays the callback's own.
    }
}

}  // namespace lua
