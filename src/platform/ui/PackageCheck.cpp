// PackageCheck — a table of the attributes each element kind takes, their
// forms, then the references between items.
#include "platform/ui/PackageCheck.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/ui/Attributes.h"

namespace ui {
namespace {

constexpr std::string_view kUrlScheme = "ui://";

enum class Form { Text, Number, NotNegative, Whole, Count, Positive, Boolean, Colour, Choice, Item, Shown, Sound, Child, Controller, Page };

struct Rule {
    const char* attribute;
    Form form;
    std::vector<std::string_view> choices = {};
};

using Rules = std::vector<Rule>;

Rules join(std::initializer_list<Rules> parts) {
    Rules all;
    for (const Rules& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Rules kObject = {{"name", Form::Text},       {"id", Form::Text},          {"src", Form::Item},
                       {"x", Form::Number},        {"y", Form::Number},         {"width", Form::Number},
                       {"height", Form::Number},   {"scaleX", Form::Number},    {"scaleY", Form::Number},
                       {"alpha", Form::Number},    {"visible", Form::Boolean},  {"touchable", Form::Boolean}};
const Rules kComponent = join({kObject, {{"scroll", Form::Choice, {"vertical", "horizontal", "both"}}}});
const Rules kText = join({kObject,
                          {{"text", Form::Text},
                           {"font", Form::Text},
                           {"size", Form::Positive},
                           {"color", Form::Colour},
                           {"align", Form::Choice, {"left", "center", "right"}},
                           {"valign", Form::Choice, {"top", "middle", "bottom"}}}});
// What a kind of component reads from its own item and from an element.
const Rules kLabelOwn = {{"title", Form::Text}, {"icon", Form::Shown}};
const Rules kButtonOwn = join({kLabelOwn,
                               {{"mode", Form::Choice, {"common", "check", "radio"}},
                                {"selected", Form::Boolean},
                                {"sound", Form::Sound},
                                {"volume", Form::NotNegative},
                                {"controller", Form::Controller},
                                {"page", Form::Page},
                                {"popup", Form::Child}}});
const Rules kProgressOwn = {{"min", Form::Number}, {"max", Form::Number}, {"value", Form::Number}};
const Rules kComboOwn = join({kLabelOwn, {{"items", Form::Text}, {"values", Form::Text}, {"selected", Form::Whole}}});

const std::map<std::string_view, Rules>& elementRules() {
    static const std::map<std::string_view, Rules> rules = {
        {"graph", join({kObject, {{"shape", Form::Choice, {"rect", "ellipse"}}, {"color", Form::Colour}}})},
        {"image", join({kObject, {{"color", Form::Colour}, {"atlas", Form::Text}, {"sprite", Form::Text}}})},
        {"text", kText},
        {"richtext", kText},
        {"input", join({kText, {{"prompt", Form::Text}}})},
        {"loader", join({kComponent, {{"url", Form::Shown}}})},
        {"list", join({kComponent,
                       {{"item", Form::Item}, {"count", Form::Count}, {"gap", Form::Number}, {"virtual", Form::Boolean}}})},
        {"movie", join({kObject,
                        {{"frames", Form::Positive}, {"fps", Form::NotNegative}, {"frame", Form::Whole}, {"playing", Form::Boolean}}})},
        {"group", kObject},
        {"component", kComponent},
        {"button", join({kComponent, kButtonOwn})},
        {"label", join({kComponent, kLabelOwn})},
        {"progress", join({kComponent, kProgressOwn})},
        {"slider", join({kComponent, kProgressOwn})},
        {"combo", join({kComponent, kComboOwn})},
        {"controller", {{"name", Form::Text}, {"pages", Form::Text}, {"selected", Form::Whole}}},
        {"transition", {{"name", Form::Text},
                        {"target", Form::Child},
                        {"property", Form::Choice, {"x", "y", "alpha", "scale", "width", "height"}},
                        {"from", Form::Number},
                        {"to", Form::Number},
                        {"duration", Form::NotNegative}}},
    };
    return rules;
}

// A component item: its own attributes and those of its extension's kind.
Rules componentItemRules(std::string_view extension) {
    const Rules own = {{"name", Form::Text}, {"id", Form::Text}, {"width", Form::Number}, {"height", Form::Number},
                       {"extension", Form::Choice, {"button", "label", "progress", "slider", "combo"}}};
    if (extension == "button") return join({own, kButtonOwn});
    if (extension == "label") return join({own, kLabelOwn});
    if (extension == "progress" || extension == "slider") return join({own, kProgressOwn});
    if (extension == "combo") return join({own, kComboOwn});
    return own;
}

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t comma = list.find(',', start);
        parts.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

class Checker {
public:
    Checker(const std::string& package, const pugi::xml_node& root) : package_(package), root_(root) {}

    void run() {
        for (const pugi::xml_attribute attribute : root_.attributes())
            if (std::string_view(attribute.name()) != "name")
                fail("<package>: " + std::string(attribute.name()) + "=\"" + attribute.value() + "\" is no attribute of it");
        for (const pugi::xml_node item : root_.children()) {
            if (item.type() != pugi::node_element) continue;
            const std::string_view kind = item.name();
            if (kind == "image") checkAttributes(item, {{"name", Form::Text}, {"texture", Form::Text}}, item, "");
            else if (kind == "sound")
                checkAttributes(item, {{"name", Form::Text}, {"clip", Form::Text}, {"volume", Form::NotNegative}}, item, "");
            else if (kind == "component") checkComponent(item);
        }
        for (const pugi::xml_node item : root_.children("component")) {
            std::vector<std::string> path;
            checkNoCycle(item, path);
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument("UI package \"" + package_ + "\": " + what);
    }

    [[noreturn]] void refuse(const pugi::xml_node& element, const pugi::xml_node& component, const char* name,
                             const std::string& expected) const {
        fail(describe(element, component) + ": " + name + "=\"" + element.attribute(name).value() + "\" is not " + expected);
    }

    static std::string describe(const pugi::xml_node& element, const pugi::xml_node& component) {
        std::string where = "<" + std::string(element.name()) + " name=\"" + element.attribute("name").value() + "\">";
        if (component != element) where += " in \"" + std::string(component.attribute("name").value()) + "\"";
        return where;
    }

    void checkComponent(const pugi::xml_node& item) {
        checkAttributes(item, componentItemRules(item.attribute("extension").value()), item, "");
        for (const pugi::xml_node child : item.children()) {
            if (child.type() != pugi::node_element) continue;
            const auto rules = elementRules().find(child.name());
            if (rules == elementRules().end()) fail(describe(child, item) + " is no kind of UI object");
            if (child.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }))
                fail(describe(child, item) + " holds elements; objects are children of the component");
            checkAttributes(child, rules->second, item, child.attribute("controller").value());
        }
    }

    // `controller`: the controller a page attribute refers to.
    void checkAttributes(const pugi::xml_node& element, const Rules& rules, const pugi::xml_node& component,
                         const std::string& controller) {
        for (const pugi::xml_attribute attribute : element.attributes())
            if (std::none_of(rules.begin(), rules.end(),
                             [&](const Rule& rule) { return std::string_view(rule.attribute) == attribute.name(); }))
                fail(describe(element, component) + ": " + attribute.name() + "=\"" + attribute.value() +
                     "\" is no attribute of a <" + element.name() + ">");
        // In the order of the rules: a count is checked before an index into it.
        for (const Rule& rule : rules)
            if (element.attribute(rule.attribute)) checkValue(element, rule, component, controller);
    }

    void checkValue(const pugi::xml_node& element, const Rule& rule, const pugi::xml_node& component,
                    const std::string& controllerName) {
        const char* name = rule.attribute;
        const std::string value = element.attribute(name).value();
        const auto bad = [&](const std::string& expected) { refuse(element, component, name, expected); };
        // The value read as the toolkit reads it; its refusal is reworded here.
        const auto read = [&](auto reader, const char* expected) {
            try {
                return reader();
            } catch (const std::invalid_argument&) {
                refuse(element, component, name, expected);
            }
        };
        const auto number = [&] { return read([&] { return attributes::number(element, name, 0); }, "a number"); };
        const auto whole = [&] { return read([&] { return attributes::integer(element, name, 0); }, "a whole number"); };
        switch (rule.form) {
        case Form::Text: return;
        case Form::Number: number(); return;
        case Form::NotNegative:
            if (number() < 0) bad("zero or more");
            return;
        case Form::Whole:
            whole();
            wholeInRange(element, rule, component);
            return;
        case Form::Count:
            if (whole() < 0) bad("zero or more");
            return;
        case Form::Positive:
            if (whole() < 1) bad("a whole number of 1 or more");
            return;
        case Form::Boolean: read([&] { return attributes::boolean(element, name, false); }, "true or false"); return;
        case Form::Colour: read([&] { return attributes::color(element, name, Color{}); }, "a colour #rrggbb or #rrggbbaa"); return;
        case Form::Choice: {
            std::string listed;
            for (const std::string_view choice : rule.choices) {
                if (value == choice) return;
                listed += (listed.empty() ? "" : ", ") + std::string(choice);
            }
            refuse(element, component, name, "one of " + listed);
        }
        case Form::Item:
            if (!itemNamed(value, element.name() == std::string_view("list"))) bad("an item of the package");
            if (isSound(value)) bad("an image or component item: a sound is not shown");
            return;
        case Form::Shown:
            if (value.starts_with(kUrlScheme) && !itemNamed(value, true)) bad("an item of the package");
            if (isSound(value)) bad("an image or component item: a sound is not shown");
            return;
        case Form::Sound:
            if (!itemNamed(value, true) || (ownUrl(value) && !isSound(value))) bad("the URL of a sound item");
            return;
        case Form::Child:
            if (component == element || !childNamed(component, value)) bad("an object of \"" + std::string(component.attribute("name").value()) + "\"");
            return;
        case Form::Controller:
            if (component == element || !controllerOf(component, value)) bad("a controller of \"" + std::string(component.attribute("name").value()) + "\"");
            return;
        case Form::Page: {
            const pugi::xml_node controller = component == element ? pugi::xml_node() : controllerOf(component, controllerName);
            if (!controller) fail(describe(element, component) + ": page=\"" + value + "\" names no controller beside it");
            const auto pages = splitList(controller.attribute("pages").value());
            if (std::find(pages.begin(), pages.end(), value) == pages.end())
                bad("a page of the controller \"" + controllerName + "\"");
            return;
        }
        }
    }

    // selected of a controller or a combo, frame of a movie: an index into
    // what the element lists.
    void wholeInRange(const pugi::xml_node& element, const Rule& rule, const pugi::xml_node& component) const {
        const int index = attributes::integer(element, rule.attribute, 0);
        const std::string_view kind = element.name();
        std::size_t count = 0;
        if (kind == "controller") count = splitList(element.attribute("pages").value()).size();
        else if (kind == "movie") count = static_cast<std::size_t>(attributes::integer(element, "frames", 1));
        else {
            // A combo made from an item keeps that item's items unless it lists its own.
            const pugi::xml_node source = element.attribute("items") ? element : itemAt(element.attribute("src").value());
            count = splitList(source.attribute("items").value()).size();
        }
        if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) >= count) || (index == -1 && kind == "movie"))
            fail(describe(element, component) + ": " + rule.attribute + "=\"" + element.attribute(rule.attribute).value() +
                 "\" is no index of its " + std::to_string(count) + (kind == "controller" ? " pages" : kind == "movie" ? " frames" : " items"));
    }

    bool ownUrl(const std::string& url) const {
        return url.starts_with(std::string(kUrlScheme) + package_ + "/");
    }

    // The item of this package a name or URL names; an empty node for a
    // URL of another package, or for nothing.
    pugi::xml_node itemAt(const std::string& reference) const {
        std::string name = reference;
        if (reference.starts_with(kUrlScheme)) {
            if (!ownUrl(reference)) return {};
            name = reference.substr(kUrlScheme.size() + package_.size() + 1);
        }
        for (const pugi::xml_node item : root_.children())
            if (item.type() == pugi::node_element && name == item.attribute("name").value()) return item;
        return {};
    }

    bool isSound(const std::string& reference) const { return std::string_view(itemAt(reference).name()) == "sound"; }

    // A list's item is a URL; elsewhere a name of this package or a URL.
    // A URL of another package is that package's to answer for at run time.
    bool itemNamed(const std::string& reference, bool urlOnly) const {
        if (reference.starts_with(kUrlScheme)) {
            const std::string_view rest = std::string_view(reference).substr(kUrlScheme.size());
            const std::size_t slash = rest.find('/');
            if (slash == 0 || slash == std::string_view::npos || slash + 1 == rest.size()) return false;
            return !ownUrl(reference) || itemAt(reference);
        }
        return !urlOnly && !reference.empty() && itemAt(reference);
    }

    static bool childNamed(const pugi::xml_node& component, const std::string& name) {
        for (const pugi::xml_node child : component.children())
            if (child.type() == pugi::node_element && std::string_view(child.name()) != "controller" &&
                std::string_view(child.name()) != "transition" && name == child.attribute("name").value())
                return true;
        return false;
    }

    static pugi::xml_node controllerOf(const pugi::xml_node& component, const std::string& name) {
        for (const pugi::xml_node controller : component.children("controller"))
            if (name == controller.attribute("name").value()) return controller;
        return {};
    }

    // The component items of this package a component builds while it is
    // built: its children's src, a list's item, a loader's url, an icon.
    std::vector<pugi::xml_node> contained(const pugi::xml_node& component) const {
        std::vector<pugi::xml_node> items;
        const auto add = [&](const pugi::xml_attribute& reference) {
            if (!reference) return;
            const pugi::xml_node item = itemAt(reference.value());
            if (item && std::string_view(item.name()) == "component") items.push_back(item);
        };
        add(component.attribute("icon"));
        for (const pugi::xml_node child : component.children()) {
            if (child.type() != pugi::node_element) continue;
            add(child.attribute("src"));
            add(child.attribute("item"));
            add(child.attribute("icon"));
            if (std::string_view(child.name()) == "loader") add(child.attribute("url"));
        }
        return items;
    }

    void checkNoCycle(const pugi::xml_node& component, std::vector<std::string>& path) {
        const std::string name = component.attribute("name").value();
        if (const auto found = std::find(path.begin(), path.end(), name); found != path.end()) {
            std::string chain;
            for (auto at = found; at != path.end(); ++at) chain += "\"" + *at + "\" contains ";
            fail("component " + chain + "\"" + name + "\": a component cannot contain itself");
        }
        if (done_.contains(name)) return;
        path.push_back(name);
        for (const pugi::xml_node item : contained(component)) checkNoCycle(item, path);
        path.pop_back();
        done_.insert(name);
    }

    const std::string package_;
    const pugi::xml_node root_;
    std::set<std::string> done_;  // components whose contents hold no cycle
};

}  // namespace

void checkDescription(const std::string& package, const pugi::xml_node& root) { Checker(package, root).run(); }

}  // namespace ui
