// Core — class record bookkeeping and the type slot counter.
#include "platform/lua/Core.h"

#include <atomic>

#include "platform/lua/ClassInfo.h"

namespace lua::detail {

// Owns the class records in one list and finds them through raw pointers by slot or type, so
// records must stay put until dropClasses.
Core::Core() = default;
Core::~Core() = default;

ClassInfo* Core::classOf(const std::type_info& type) const noexcept {
    auto found = byType_.find(std::type_index(type));
    return found == byType_.end() ? nullptr : found->second;
}

ClassInfo* Core::classNamed(std::string_view scriptName) const noexcept {
    for (const auto& info : classes_)
        if (info->published && info->name == scriptName) return info.get();
    return nullptr;
}

ClassInfo& Core::addClass(std::size_t slot, std::unique_ptr<ClassInfo> info) {
    // Slots are numbered process-wide: if slot 7 comes first here, 0 to 6 become null, which
    // classAt returns for an unknown class.
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    // Taken before the move below empties info.
    ClassInfo& added = *info;
    classes_.push_back(std::move(info));
    bySlot_[slot] = &added;
    byType_[std::type_index(*added.type)] = &added;
    return added;
}

void Core::dropClasses() noexcept {
    byType_.clear();
    bySlot_.clear();
    classes_.clear();
    properties.clear();
}

std::size_t nextTypeSlot() noexcept {
    static std::atomic<std::size_t> next{0};
    // Atomic, so types first used on different threads get distinct numbers.
    return next++;
}

}  // namespace lua::detail
