// Component — children, peer calls, construction from a package item and
// the disposal order.
#include "platform/ui/Component.h"

#include <pugixml.hpp>

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/Controller.h"
#include "platform/ui/DisplayObject.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Translations.h"

namespace ui {

// Keeps a tree of UI objects and builds or tears down one level of it from a package item. Each
// child is owned by children_ and points back through parent_; the add and remove methods change
// both together and pass the child's relationHolders_ count along. constructFromResource creates
// all children, then sets them up, then adds transitions, extension data and the peer's "ctor".
// dispose() takes the same parts down while the component is kept alive.
Component::Component() = default;
// The pane is shared and was built on this component, so it is detached in case another holder
// outlives the component.
Component::~Component() {
    if (scrollPane_) scrollPane_->detach();
}

std::shared_ptr<DisplayObject> Component::makeDisplayObject() { return std::make_shared<Container>(*this); }

// The returned reference holds until the pane is replaced or the component disposed, unless the
// caller shares ownership.
ScrollPane& Component::setScrollPane(ScrollType type) {
    if (scrollPane_) scrollPane_->detach();
    scrollPane_ = std::make_shared<ScrollPane>(*this, type);
    return *scrollPane_;
}

// Measures the furthest right edge, starting at 0, so children wholly to the left add nothing. A
// child at x 20, 100 wide at scale 1.5, gives 170. Hidden children count too.
float Component::contentWidth() const {
    float right = 0;
    for (const auto& child : children_) right = std::max(right, child->x + child->width * child->scaleX);
    return right;
}

float Component::contentHeight() const {
    float bottom = 0;
    for (const auto& child : children_) bottom = std::max(bottom, child->y + child->height * child->scaleY);
    return bottom;
}

Object* Component::getChildAt(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("child index " + std::to_string(index) + " of \"" + name() + "\", which has " +
                                std::to_string(children_.size()) + " children");
    return children_[index].get();
}

Object* Component::getChild(std::string_view childName) const {
    for (const auto& child : children_)
        if (child->name() == childName) return child.get();
    return nullptr;
}

// Resolves one name per call and hands the rest to that child's own findPath, so overrides take
// part. Only the first child of a name is followed; a step into an object that is no component
// gives null.
Object* Component::findPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    Object* step = getChild(path.substr(0, slash));
    if (!step || slash == std::string_view::npos) return step;
    auto* component = dynamic_cast<Component*>(step);
    return component ? component->findPath(path.substr(slash + 1)) : nullptr;
}

bool Component::isAncestorOrSelf(const Object* object) const noexcept {
    for (const Component* at = this; at; at = at->parent())
        if (at == object) return true;
    return false;
}

void Component::addChild(std::shared_ptr<Object> child) { addChildAt(std::move(child), children_.size()); }

void Component::addChildAt(std::shared_ptr<Object> child, std::size_t index) {
    // All three checks come before any change, so a rejected child stays where it was.
    if (!child) throw std::invalid_argument("addChild: no child given to \"" + name() + "\"");
    if (child->isDisposed()) throw std::invalid_argument("addChild: \"" + child->name() + "\" is disposed");
    if (isAncestorOrSelf(child.get()))
        throw std::invalid_argument("addChild: \"" + child->name() + "\" cannot be a child of itself or of its own child");
    // Within the same parent the index applies to the list after removal: moving A to 2 in A,B,C
    // leaves B,C and ends as B,C,A. addChild passes the old size, 3, which the clamp below lowers
    // to 2.
    if (child->parent_ == this) removeChild(child.get());
    else child->removeFromParent();
    if (index > children_.size()) index = children_.size();
    child->parent_ = this;
    // Must read the child before the next line moves the pointer away.
    countRelationHolders(static_cast<std::ptrdiff_t>(child->relationHolders_));
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Component::removeChild(Object* child) {
    for (auto at = children_.begin(); at != children_.end(); ++at)
        if (at->get() == child) {
            // The list may hold the last reference, and the child is still used after the erase. A
            // pointer that is no child here changes nothing.
            const std::shared_ptr<Object> keep = std::move(*at);
            children_.erase(at);
            keep->parent_ = nullptr;
            countRelationHolders(-static_cast<std::ptrdiff_t>(keep->relationHolders_));
            return;
        }
}

void Component::removeChildren() {
    const auto removed = std::move(children_);
    children_.clear();
    for (const auto& child : removed) child->parent_ = nullptr;
    // Takes off the children's share and leaves this object's own: a count of 4 with relations of
    // its own is lowered by 3.
    countRelationHolders(-static_cast<std::ptrdiff_t>(relationHolders_ - (relationsIfAny() ? 1 : 0)));
}

void Component::addController(std::shared_ptr<Controller> controller) {
    if (controller) controllers_.push_back(std::move(controller));
}

Controller* Component::getController(std::string_view controllerName) const {
    for (const auto& controller : controllers_)
        if (controller->name() == controllerName) return controller.get();
    return nullptr;
}

void Component::addTransition(std::shared_ptr<Transition> transition) {
    if (transition) transitions_.push_back(std::move(transition));
}

Transition* Component::getTransition(std::string_view transitionName) const {
    for (const auto& transition : transitions_)
        if (transition->name() == transitionName) return transition.get();
    return nullptr;
}

void Component::CallLua(const std::string& funcName, const std::vector<lua::Value>& args) {
    if (_peerTable.empty()) return;
    const lua::Function function = _peerTable.function(funcName);
    // Refreshed on every call, even when the peer lacks the function, so children added since the
    // last call are reachable. Among equal names the last child wins, whereas getChild returns the
    // first.
    for (const auto& child : children_)
        if (child->name().starts_with('_')) _peerTable.set(child->name(), lua::Value(child.get()));
    if (function) function.call(args);
}

void Component::dispose() {
    if (isDisposed()) return;
    // The peer's function or a child's disposal may release the last outside owner while this
    // method is still running.
    const std::shared_ptr<engine::Object> keep = weak_from_this().lock();
    if (_peerTable.valid())
        if (const lua::Function disposeRegister = _peerTable.function("DisposeRegister"))
            disposeRegister.call({lua::Value(_peerTable)});
    for (const auto& transition : transitions_) transition->dispose();
    transitions_.clear();
    for (const auto& controller : controllers_) controller->dispose();
    controllers_.clear();
    if (scrollPane_) scrollPane_->detach();
    scrollPane_.reset();
    disposeSelf();
    // The list is emptied before any child is disposed, and each child loses its parent first, so
    // a child's disposal finds no half-cleared list to change.
    auto children = std::move(children_);
    children_.clear();
    relationHolders_ = 0;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        (*child)->parent_ = nullptr;
        (*child)->dispose();
    }
    if (_peerTable.valid()) _peerTable.dispose();
    // Drops the table even when its environment is gone.
    _peerTable = lua::Table();
}

void Component::setup(const pugi::xml_node& element) {
    Object::setup(element);
    const std::string scroll = attributes::text(element, "scroll", "");
    if (scroll == "vertical") setScrollPane(ScrollType::Vertical);
    else if (scroll == "horizontal") setScrollPane(ScrollType::Horizontal);
    else if (scroll == "both") setScrollPane(ScrollType::Both);
    else if (!scroll.empty())
        throw std::invalid_argument("scroll=\"" + scroll + "\" is not vertical, horizontal or both");
}

void Component::constructFromResource(const PackageItem& item) {
    const pugi::xml_node node = item.node;
    width = attributes::number(node, "width", width);
    height = attributes::number(node, "height", height);
    id = item.id;
    // Controllers first, so that buttons find the ones they link to.
    for (const pugi::xml_node element : node.children("controller")) addController(Controller::fromElement(element));
    // All children exist before any is set up, so that a button finds the
    // popup it links to wherever that stands among its siblings.
    std::vector<std::pair<Object*, pugi::xml_node>> made;
    // Text and comment nodes are skipped along with controllers and transitions, which have their
    // own passes.
    for (const pugi::xml_node element : node.children()) {
        const std::string_view kindName = element.name();
        if (element.type() != pugi::node_element || kindName == "controller" || kindName == "transition") continue;
        std::shared_ptr<Object> child = ObjectFactory::newChild(element, *item.owner);
        // Named before any setup runs, because buttons look up their popup by name through
        // getChild.
        child->setName(element.attribute("name").value());
        made.emplace_back(child.get(), element);
        addChild(std::move(child));
    }
    for (const auto& [child, element] : made) {
        child->setup(element);
        // Follows setup so that a translation replaces the text given in the description.
        if (const std::string* translated = Translations::lookup(item.id, child->id)) child->setText(*translated);
    }
    for (const pugi::xml_node element : node.children("transition"))
        addTransition(Transition::fromElement(element, *this));
    // Receives the item's own element, while each child's setup above received the element that
    // places it in this component.
    setupExtension(node);
    constructExtension(node);
    // Does nothing unless SetLuaPeer was called earlier.
    CallLua("ctor", {lua::Value(this)});
}

}  // namespace ui
