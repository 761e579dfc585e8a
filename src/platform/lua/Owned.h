// Owned — the result of a host function that makes an object for a script:
// the new object belongs to its Lua handle, as a constructed one does, even
// when it is an engine object (a sprite or material made on request).
//
//   lua::Owned<engine::Material> getNewMat(engine::Material* mat) { return {Util::GetNewMat(mat)}; }
//
// A plain function returning Owned<T> is also how a class gets a further
// constructor (lua::Class<T>::constructor(factory)).
#pragma once

#include <memory>

namespace lua {

template <class T>
struct Owned {
    std::shared_ptr<T> object;
};

}  // namespace lua
