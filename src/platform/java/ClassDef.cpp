// ClassDef — member definition and dispatch for simulated Java classes.
#include "platform/java/ClassDef.h"

#include "platform/java/Instance.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaException.h"
#include "platform/java/Registry.h"

namespace java {
namespace {

// Holds the members of a simulated Java class and dispatches calls to them. The defining methods
// fill one table per member kind, and return the class for chaining. invoke() picks a table,
// matches name and parameter types exactly, records the call and runs the handler; read() does the
// same for fields without a handler. Errors in the use of the simulation are thrown as JavaError,
// while a JavaException from a handler stands for a Java throw.
constexpr std::string_view kConstructorName = "<init>";

std::string memberWord(Member member) {
    switch (member) {
    case Member::StaticMethod: return "static method";
    case Member::Method: return "method";
    case Member::Constructor: return "constructor";
    case Member::StaticField: return "static field";
    case Member::Field: return "field";
    }
    return "member";
}

// Refuses the punctuation of descriptors and qualified names. Barring "<" and ">" also keeps
// "<init>" out of the method tables; constructor() supplies that name itself and skips this check.
void checkMemberName(std::string_view owner, std::string_view name) {
    if (name.empty() || name.find_first_of("().;[/<>") != std::string_view::npos)
        throw JavaError(JavaError::Kind::BadDefinition, "invalid Java member name \"" + std::string(name) +
                                                            "\" in class " + std::string(owner));
}

}  // namespace

ClassDef::ClassDef(std::string name) : name_(std::move(name)) {}

void ClassDef::define(std::vector<Method>& table, std::string_view name, std::string_view descriptor,
                      Handler handler) {
    if (!handler)
        throw JavaError(JavaError::Kind::BadDefinition,
                        "Java member " + qualified(name, std::string(descriptor)) + " needs a handler");
    // Parsed before the table is touched, so a descriptor that fails to parse leaves the earlier
    // definition in place.
    Signature signature = Signature::parse(descriptor);
    for (Method& existing : table) {
        // The result type is not compared: defining "(I)V" replaces an existing "(I)Z" of the same
        // name. The replaced entry keeps its place and its masked flag.
        if (existing.name == name && existing.signature.params == signature.params) {
            existing.signature = std::move(signature);
            existing.handler = std::move(handler);
            return;
        }
    }
    table.push_back(Method{std::string(name), std::move(signature), std::move(handler)});
}

ClassDef& ClassDef::staticMethod(std::string_view name, std::string_view descriptor, Handler handler) {
    checkMemberName(name_, name);
    define(staticMethods_, name, descriptor, std::move(handler));
    return *this;
}

ClassDef& ClassDef::method(std::string_view name, std::string_view descriptor, Handler handler) {
    checkMemberName(name_, name);
    define(methods_, name, descriptor, std::move(handler));
    return *this;
}

ClassDef& ClassDef::constructor(std::string_view descriptor, Handler handler) {
    // This parse serves just the result check; define() parses the descriptor again for the table.
    if (Signature::parse(descriptor).result.kind() != Type::Void)
        throw JavaError(JavaError::Kind::BadDefinition, "constructor " + qualified(kConstructorName, std::string(descriptor)) +
                                                            " must return void");
    define(constructors_, kConstructorName, descriptor, std::move(handler));
    return *this;
}

ClassDef& ClassDef::maskArguments(std::string_view name) {
    bool found = false;
    // Marks each matching overload in both tables. Constructors are not searched, so "<init>" ends
    // in the error below.
    for (auto* table : {&staticMethods_, &methods_})
        for (Method& method : *table)
            if (method.name == name) method.masked = found = true;
    if (!found)
        throw JavaError(JavaError::Kind::BadDefinition,
                        "Java class " + name_ + " has no method " + std::string(name) + " to mask");
    return *this;
}

std::vector<JavaType> ClassDef::resultTypes(std::string_view name) const {
    std::vector<JavaType> results;
    // Gives one entry per overload, static methods first, so a type may appear twice; an unknown
    // name gives an empty list.
    for (const auto* table : {&staticMethods_, &methods_})
        for (const Method& method : *table)
            if (method.name == name) results.push_back(method.signature.result);
    return results;
}

ClassDef& ClassDef::staticField(std::string_view name, Value value) {
    checkMemberName(name_, name);
    // Declaring a field again replaces it together with its type, whereas setStaticField() needs
    // an existing field and assigns within its type.
    staticFields_.insert_or_assign(std::string(name), Field::declare(name_, name, std::move(value)));
    return *this;
}

ClassDef& ClassDef::field(std::string_view name, Value initial) {
    checkMemberName(name_, name);
    fields_.insert_or_assign(std::string(name), Field::declare(name_, name, std::move(initial)));
    return *this;
}

void ClassDef::setStaticField(std::string_view name, Value value) {
    const auto it = staticFields_.find(name);
    if (it == staticFields_.end())
        throw JavaError(JavaError::Kind::NoMember,
                        "Java class " + name_ + " has no static field " + std::string(name));
    it->second.assign(name_, name, std::move(value));
}

const std::vector<ClassDef::Method>& ClassDef::table(Member member) const {
    // Without a declared constructor a Java class has the public no-argument one.
    static const std::vector<Method> implicitConstructor{
        Method{std::string(kConstructorName), Signature{{}, Type::Void},
               [](const std::shared_ptr<Instance>&, const std::vector<Value>&) { return Value(); }}};
    // The implicit constructor disappears once one is declared: a class with just "(II)V" can no
    // longer be built without arguments. Field kinds do not get here, as invoke() refuses them
    // first.
    if (member == Member::Method) return methods_;
    if (member == Member::Constructor) return constructors_.empty() ? implicitConstructor : constructors_;
    return staticMethods_;
}

std::string ClassDef::qualified(std::string_view member, const std::string& signature) const {
    return name_ + "." + std::string(member) + signature;
}

Value ClassDef::invoke(Member member, const std::shared_ptr<Instance>& self, std::string_view name,
                       const JavaType& result, const std::vector<Value>& args) const {
    if (member == Member::StaticField || member == Member::Field)
        throw JavaError(JavaError::Kind::WrongType,
                        "Java field " + name_ + "." + std::string(name) + " is read, not called");
    // The lookup key comes from the types of the actual arguments, so an int argument does not
    // find a method declared with a long.
    const Signature tried = Signature::of(args, result);
    const Method* found = nullptr;
    std::string declared;
    for (const Method& candidate : table(member)) {
        // The loop runs on after a match to list the overloads of this name for the error text.
        // define() keeps parameter lists unique within a name, so at most one candidate matches.
        if (candidate.name != name) continue;
        if (candidate.signature.params == tried.params) found = &candidate;
        declared += (declared.empty() ? "" : ", ") + candidate.name + candidate.signature.descriptor();
    }
    if (!found) {
        std::string text = "Java class " + name_ + " has no " + memberWord(member) + " " + std::string(name) +
                           tried.descriptor();
        if (!declared.empty()) text += "; declared: " + declared;
        throw JavaError(JavaError::Kind::NoMember, text);
    }
    // Copies: the handler may redefine members of this class while it runs.
    const Signature signature = found->signature;
    // A redefinition could reallocate the table or replace the function being run, so found must
    // not be used once the handler has started.
    const Handler handler = found->handler;
    const bool masked = found->masked;
    const std::string where = qualified(name, signature.descriptor());
    // Checked before recording: a call with the wrong result type leaves no record and does not
    // run the handler.
    if (!result.accepts(signature.result))
        throw JavaError(JavaError::Kind::WrongType, "Java " + memberWord(member) + " " + where + " returns " +
                                                        signature.result.name() + "; the call expects " +
                                                        result.name());

    // Recorded before the handler runs, so a call that throws still appears, and calls made inside
    // the handler come after it.
    Registry::record(
        Call{member, name_, std::string(name), signature.descriptor(), args, self ? self->id() : 0, masked});
    Value answer;
    try {
        answer = handler(self, args);
    } catch (const JavaException& thrown) {
        // The place is filled in once, by the innermost call; outer calls pass the exception on
        // unchanged.
        if (!thrown.where().empty()) throw;
        throw JavaException(thrown.javaClass(), thrown.javaMessage(), where);
    }
    // A void method must answer the void Value, and any other method a value its declared type
    // accepts, so a handler that forgets its result is caught here.
    const bool fits = signature.result.kind() == Type::Void
                          ? answer.isVoid()
                          : !answer.isVoid() && signature.result.accepts(answer.type());
    if (!fits)
        throw JavaError(JavaError::Kind::WrongType, "simulated Java " + memberWord(member) + " " + where +
                                                        " answered " + answer.toString() + " instead of " +
                                                        signature.result.name());
    return answer;
}

Value ClassDef::read(const std::shared_ptr<Instance>& self, std::string_view name, const JavaType& expected) const {
    // The presence of self alone decides between an instance field and a static one.
    const Member member = self ? Member::Field : Member::StaticField;
    const Field* field = nullptr;
    if (self) {
        field = &self->declaredField(name);
    } else {
        const auto it = staticFields_.find(name);
        if (it == staticFields_.end())
            throw JavaError(JavaError::Kind::NoMember,
                            "Java class " + name_ + " has no static field " + std::string(name));
        field = &it->second;
    }
    // As in invoke(), a type mismatch throws before anything is recorded.
    if (!expected.accepts(field->type))
        throw JavaError(JavaError::Kind::WrongType, "Java " + memberWord(member) + " " + name_ + "." +
                                                        std::string(name) + " is " + field->type.name() +
                                                        "; the read expects " + expected.name());
    Registry::record(Call{member, name_, std::string(name), field->type.descriptor(), {}, self ? self->id() : 0});
    return field->value;
}

// The name stays, so handles can still report it. With the constructor table empty, the implicit
// constructor applies again.
void ClassDef::clear() {
    staticMethods_.clear();
    methods_.clear();
    constructors_.clear();
    staticFields_.clear();
    fields_.clear();
}

}  // namespace java
