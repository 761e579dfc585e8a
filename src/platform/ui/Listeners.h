// Listeners — how the toolkit calls the change listeners it was given (a
// selection, a page, a value, a text changed): each in turn through
// lua::callGuarded, so one that fails is reported and the others still run.
#pragma once

#include <string_view>
#include <vector>

#include "platform/lua/ScriptCallback.h"

namespace ui {

template <class Listener>
void callEach(std::string_view what, const std::vector<Listener>& listeners) {
    const std::vector<Listener> calling = listeners;  // a listener may add others: they wait for the next change
    for (const Listener& listener : calling) lua::callGuarded(what, listener);
}

}  // namespace ui
