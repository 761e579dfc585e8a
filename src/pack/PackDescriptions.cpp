// PackDescriptions — strict readers over nlohmann::ordered_json, which keeps
// members in the order written (sprite and dependency order survive).
#include "pack/PackDescriptions.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/Text.h"
#include "pack/PackError.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SphereCollider.h"

namespace KSFramework {
namespace {

using Json = nlohmann::ordered_json;
using Materials = std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>;

// Turns a syntax error into a PackError on `file`, so callers handle one exception type for bad
// JSON and bad content alike. The text is read by its two ends and needs no terminating zero.
Json parse(const std::string& file, std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string message = e.what();
        // The tag is cut only when the message really starts with one; other wording passes whole.
        // For "[json.exception.parse_error.101] parse error", "] " is found at index 31, so 33
        // characters go and "parse error" is left.
        if (const auto tag = message.find("] "); message.starts_with("[json.") && tag != std::string::npos)
            message.erase(0, tag + 2);
        throw PackError(file, "is not valid JSON: " + message);
    }
}

// The separator is put before a name once the text is no longer empty, so none leads or trails:
// "shader" and "renderQueue" give "shader, renderQueue".
std::string joined(std::initializer_list<std::string_view> names) {
    std::string text;
    for (std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// One JSON object of a description, with its place in the file for
// messages ("children[1].components[0]") and the members it may have.
class Reader {
public:
    // Checks the object's shape and member names at once, so a misspelt member is reported before
    // any value is used. The file name and the object are kept by reference and must outlive the
    // reader; `known` is needed only during construction.
    Reader(const std::string& file, const Json& object, std::string place,
           std::initializer_list<std::string_view> known)
        : file_(file), object_(object), place_(std::move(place)) {
        if (!object.is_object()) fail("", "must be a JSON object");
        for (const auto& [key, value] : object.items()) {
            bool listed = false;
            for (std::string_view name : known) listed = listed || key == name;
            if (!listed) fail(key, "is not a member this description knows (" + joined(known) + ")");
        }
    }

    // An empty key blames the object itself. With place "children[1]" and key "layer" the message
    // begins "children[1].layer"; at the root, where the place is empty too, the problem stands
    // alone.
    [[noreturn]] void fail(std::string_view key, const std::string& problem) const {
        const std::string where = key.empty() ? place_ : placeOf(key);
        throw PackError(file_, where.empty() ? problem : where + " " + problem);
    }

    // The root has an empty place, so its members get no leading dot: "layer" there, but
    // "children[1].layer" one level down.
    std::string placeOf(std::string_view key) const {
        return place_.empty() ? std::string(key) : place_ + "." + std::string(key);
    }

    const std::string& file() const noexcept { return file_; }
    // Null means the member is absent, which the typed getters answer with their fallback. A
    // member written as JSON null is present, so it gets a pointer and then fails the getter's
    // type check.
    const Json* find(std::string_view key) const {
        const auto found = object_.find(key);
        return found == object_.end() ? nullptr : &*found;
    }

    bool boolean(std::string_view key, bool fallback) const {
        const Json* value = find(key);
        if (!value) return fallback;
        if (!value->is_boolean()) fail(key, "must be true or false");
        return value->get<bool>();
    }

    // Takes only numbers written as integers: 3 passes, but 3.0 is parsed as floating point and
    // refused.
    int integer(std::string_view key, int fallback) const {
        const Json* value = find(key);
        if (!value) return fallback;
        if (!value->is_number_integer()) fail(key, "must be a whole number");
        const auto number = value->get<long long>();
        // The value is read wide and compared before it is narrowed. 3000000000 fits a long long
        // but exceeds the largest 32-bit int, 2147483647, so it is reported instead of wrapping to
        // a negative number.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            fail(key, "is out of range");
        return static_cast<int>(number);
    }

    float number(std::string_view key, float fallback) const {
        const Json* value = find(key);
        return value ? numberAt(*value, placeOf(key)) : fallback;
    }

    std::string string(std::string_view key, std::string fallback) const {
        const Json* value = find(key);
        if (!value) return fallback;
        if (!value->is_string()) fail(key, "must be a string");
        return value->get<std::string>();
    }

    // A vector is given whole or not at all: [1, 2] is an error, and the missing z is not filled
    // in from the fallback.
    engine::Vector3 vector(std::string_view key, engine::Vector3 fallback) const {
        const Json* value = find(key);
        if (!value) return fallback;
        const auto xyz = numbersAt(*value, placeOf(key), 3);
        return {xyz[0], xyz[1], xyz[2]};
    }

    // `count` numbers in an array, as at `place`.
    std::vector<float> numbersAt(const Json& value, const std::string& place, std::size_t count) const {
        // The size must match exactly, which lets callers index the result up to count - 1 without
        // checks of their own.
        if (!value.is_array() || value.size() != count)
            throw PackError(file_, place + " must be an array of " + std::to_string(count) + " numbers");
        std::vector<float> numbers;
        // A bad element is reported at the array's place, without its index.
        for (std::size_t i = 0; i < count; ++i) numbers.push_back(numberAt(value[i], place));
        return numbers;
    }

private:
    // Whole numbers are accepted as well as fractions, so 1 and 1.0 give the same float.
    float numberAt(const Json& value, const std::string& place) const {
        if (!value.is_number()) throw PackError(file_, place + " must be a number");
        // The finiteness test has to follow the narrowing: 1e39 is finite as a double and becomes
        // infinite only as a float.
        const auto number = static_cast<float>(value.get<double>());
        if (!std::isfinite(number)) throw PackError(file_, place + " is too large for a 32-bit float");
        return number;
    }

    const std::string& file_;
    const Json& object_;
    std::string place_;
};

// Lets callers loop without telling a missing member from an empty array. The result may refer to
// `empty` itself, so the caller must keep that object alive as long as it uses the result; a
// temporary would dangle.
const Json& arrayMember(const Reader& reader, std::string_view key, const Json& empty) {
    const Json* value = reader.find(key);
    if (!value) return empty;
    if (!value->is_array()) reader.fail(key, "must be an array");
    return *value;
}

// ---- Template components ----------------------------------------------------

void readParticleSystem(const Reader& in, engine::SceneObject& node, const Materials&) {
    // The component is created first so that its own initial values can serve as the fallbacks
    // below. A member left out therefore keeps the engine's default, and no default is repeated
    // here.
    auto* particles = node.addComponent<engine::ParticleSystem>();
    particles->startSize = in.number("startSize", particles->startSize);
    particles->startSpeed = in.number("startSpeed", particles->startSpeed);
    particles->startRotation = in.number("startRotation", particles->startRotation);
}

void readBoxCollider(const Reader& in, engine::SceneObject& node, const Materials&) {
    auto* box = node.addComponent<engine::BoxCollider>();
    box->center = in.vector("center", box->center);
    box->size = in.vector("size", box->size);
}

void readSphereCollider(const Reader& in, engine::SceneObject& node, const Materials&) {
    auto* sphere = node.addComponent<engine::SphereCollider>();
    sphere->center = in.vector("center", sphere->center);
    sphere->radius = in.number("radius", sphere->radius);
}

void readRenderer(const Reader& in, engine::SceneObject& node, const Materials& materials) {
    auto* renderer = node.addComponent<engine::Renderer>();
    // An absent material and an empty name are treated alike: the renderer stays on the node and
    // its material is left as the component was created.
    const std::string name = in.string("material", "");
    if (name.empty()) return;
    const auto found = materials.find(name);
    // An unknown name is an error and not a renderer without material. The message lists the names
    // that exist, or says that the directory has none.
    if (found == materials.end()) {
        std::string known;
        for (const auto& [materialName, material] : materials) known += (known.empty() ? "" : ", ") + materialName;
        in.fail("material", "names " + base::quoted(name) + ", which is no .mat file of this directory (" +
                                (known.empty() ? "it has none" : "it has " + known) + ")");
    }
    // The pointer is shared, not the material copied, so renderers naming the same material refer
    // to one object.
    renderer->sharedMaterial = found->second;
}

// Ties a type name to the members it allows and the function that reads them. A new component type
// needs one row and one reader; the error messages build their list of types from the same table.
struct ComponentRule {
    std::string_view type;
    // "type" has to be listed in each row, although the readers ignore it, because Reader refuses
    // every member that is not listed.
    std::initializer_list<std::string_view> members;
    void (*read)(const Reader&, engine::SceneObject&, const Materials&);
};

// A sprite renderer's atlas would have to share the template's bundle, and
// every atlas has a bundle of its own, so templates here carry none.
const ComponentRule componentRules[] = {
    {"ParticleSystem", {"type", "startSize", "startSpeed", "startRotation"}, readParticleSystem},
    {"BoxCollider", {"type", "center", "size"}, readBoxCollider},
    {"SphereCollider", {"type", "center", "radius"}, readSphereCollider},
    {"Renderer", {"type", "material"}, readRenderer},
};

// Picks the rule by "type" and runs its reader on the node. The type is looked up on the raw JSON
// because a Reader needs the list of allowed members, and that list depends on the type.
void readComponent(const std::string& file, const Json& value, const std::string& place, engine::SceneObject& node,
                   const Materials& materials) {
    std::string known;
    for (const ComponentRule& rule : componentRules) known += (known.empty() ? "" : ", ") + std::string(rule.type);
    if (!value.is_object()) throw PackError(file, place + " must be a JSON object");
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string())
        throw PackError(file, place + ".type must name the component type (" + known + ")");
    for (const ComponentRule& rule : componentRules) {
        if (rule.type != type->get<std::string>()) continue;
        // The Reader is a temporary that lives until this call returns, so a component reader must
        // not keep a reference to it.
        rule.read(Reader(file, value, place, rule.members), node, materials);
        return;
    }
    throw PackError(file, place + ".type " + base::quoted(type->get<std::string>()) +
                              " is no component type the packer writes (" + known + ")");
}

// Shared by the root and all its descendants, so a child may hold whatever the root may.
const std::initializer_list<std::string_view> nodeMembers = {
    "name", "active", "static", "layer", "position", "rotation", "scale", "components", "children"};

// Fills a node that the caller has already created and named, then recurses into its children. The
// name is left to the caller because the rule differs: a root can fall back to a default, a child
// must have one.
void readNode(const Reader& in, engine::SceneObject& node, const Materials& materials) {
    node.setActive(in.boolean("active", true));
    node.setStatic(in.boolean("static", false));
    node.setLayer(in.integer("layer", 0));
    node.transform().setLocalPosition(in.vector("position", engine::Vector3::zero()));
    node.transform().setLocalEulerAngles(in.vector("rotation", engine::Vector3::zero()));
    node.transform().setLocalScale(in.vector("scale", engine::Vector3::one()));

    // Must outlive both references below, as either may be bound to it.
    const Json empty = Json::array();
    const Json& components = arrayMember(in, "components", empty);
    for (std::size_t i = 0; i < components.size(); ++i)
        readComponent(in.file(), components[i], in.placeOf("components") + "[" + std::to_string(i) + "]", node,
                      materials);

    const Json& children = arrayMember(in, "children", empty);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Reader child(in.file(), children[i], in.placeOf("children") + "[" + std::to_string(i) + "]",
                           nodeMembers);
        // The name is checked before createChild, so no unnamed child is ever attached. The empty
        // fallback makes a missing name and an empty one fail with the same message.
        const std::string name = child.string("name", "");
        if (name.empty()) child.fail("name", "must name the child");
        // The child is attached before its content is read. If something deeper throws, the
        // half-built tree goes away with the root, which the caller has not yet received.
        readNode(child, *node.createChild(name), materials);
    }
}

}  // namespace

std::shared_ptr<engine::Material> readMaterialDescription(const std::string& file, std::string name,
                                                          std::string_view text) {
    const Json json = parse(file, text);
    // The empty place marks the root, so messages name the member directly, as in "renderQueue
    // must be a whole number".
    const Reader in(file, json, "", {"shader", "renderQueue"});
    auto material = std::make_shared<engine::Material>(std::move(name));
    // Without a shader name the material keeps the shader it was constructed with; an empty string
    // counts as none.
    if (const std::string shader = in.string("shader", ""); !shader.empty())
        material->shader = engine::Shader::include(shader);
    material->renderQueue = in.integer("renderQueue", engine::Material::GeometryQueue);
    return material;
}

std::shared_ptr<engine::SceneObject> readTemplateDescription(const std::string& file, const std::string& defaultName,
                                                             std::string_view text, const Materials& materials) {
    const Json json = parse(file, text);
    const Reader in(file, json, "", nodeMembers);
    // The default applies only when "name" is absent. An explicit empty name is not replaced by it
    // and fails on the next line.
    const std::string name = in.string("name", defaultName);
    if (name.empty()) in.fail("name", "must not be empty");
    auto root = engine::SceneObject::createTemplate(name);
    readNode(in, *root, materials);
    return root;
}

std::vector<engine::SpriteRegion> readAtlasDescription(const std::string& file, std::string_view text) {
    const Json json = parse(file, text);
    const Reader in(file, json, "", {"sprites"});
    const Json* sprites = in.find("sprites");
    // Missing, of another type and empty are one error, since an atlas must hold at least one
    // sprite.
    if (!sprites || !sprites->is_object() || sprites->empty())
        in.fail("sprites", "must be an object mapping each sprite's name to [x, y, width, height]");
    std::vector<engine::SpriteRegion> regions;
    for (const auto& [name, rect] : sprites->items()) {
        // Exactly four numbers, taken in the order x, y, width, height; the place reads like
        // "sprites.arrow" in messages.
        const auto r = in.numbersAt(rect, "sprites." + name, 4);
        regions.push_back({name, {r[0], r[1], r[2], r[3]}});
    }
    return regions;
}

// Checks only the shape. The members are directory names and not a fixed set, so no Reader is
// used, and whether a name belongs to a bundle is settled by PackSource::readDependencies, which
// knows the tree.
std::vector<std::pair<std::string, std::vector<std::string>>> readDependencyFile(const std::string& file,
                                                                                 std::string_view text) {
    const Json json = parse(file, text);
    if (!json.is_object())
        throw PackError(file, "must be a JSON object mapping a bundle's directory to the directories it depends on");
    std::vector<std::pair<std::string, std::vector<std::string>>> declared;
    for (const auto& [bundle, list] : json.items()) {
        if (!list.is_array()) throw PackError(file, base::quoted(bundle) + " must map to an array of directories");
        std::vector<std::string> dependencies;
        // An empty list is allowed and declares a bundle with no dependencies; an empty string
        // inside a list is not.
        for (const Json& dependency : list) {
            if (!dependency.is_string() || dependency.get<std::string>().empty())
                throw PackError(file, base::quoted(bundle) + " lists a dependency that is not a directory name");
            dependencies.push_back(dependency.get<std::string>());
        }
        declared.emplace_back(bundle, std::move(dependencies));
    }
    return declared;
}

}  // namespace KSFramework
