// LuaAnnotations — type names are translated from the listing's words;
// parameters are named p1, p2, ... since the glue knows only their types.
#include "LuaAnnotations.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "base/Text.h"

namespace kshost {
namespace {

namespace fs = std::filesystem;

// The listing's type names of one environment, as annotation types.
class Types {
public:
    // Needs the complete class list up front, because a signature may name a class that comes
    // later in the list; a name not collected here turns into "any".
    explicit Types(const std::vector<lua::ApiClass>& classes) {
        for (const lua::ApiClass& cls : classes) classes_.insert(cls.name);
    }

    // Peels one layer off the name per call and recurses on what is inside. "vector<integer> or
    // nil" first loses its suffix, then the vector, and comes back as "integer[]|nil".
    std::string annotation(const std::string& name) const {
        static const std::set<std::string> builtin = {"integer", "number", "string", "boolean",
                                                      "table",   "function", "any",  "nil"};
        if (builtin.contains(name) || classes_.contains(name)) return name;
        // Tested before the vector and map forms, which insist on a closing '>' at the end and
        // would miss a name that still carries the suffix. The 7 is the length of " or nil".
        if (name.ends_with(" or nil")) return annotation(name.substr(0, name.size() - 7)) + "|nil";
        if (name.starts_with("function(")) return callbackType(name);
        if (name.starts_with("vector<") && name.ends_with('>'))
            return annotation(name.substr(7, name.size() - 8)) + "[]";
        // "map<string, vector<integer>>" has the inner text "string, vector<integer>"; the comma
        // is at 6, the value starts two further on, past the space, and the result is
        // "table<string, integer[]>". Without a top-level comma the name ends up as "any".
        for (const char* map : {"map<", "unordered_map<"}) {
            const std::string prefix = map;
            if (name.starts_with(prefix) && name.ends_with('>')) {
                const std::string inner = name.substr(prefix.size(), name.size() - prefix.size() - 1);
                const std::size_t comma = topLevelComma(inner);
                if (comma != std::string::npos)
                    return "table<" + annotation(inner.substr(0, comma)) + ", " + annotation(inner.substr(comma + 2)) +
                           ">";
            }
        }
        return "any";
    }

private:
    // Finds the first comma at or after `from` that lies outside brackets, or npos. Depth counts
    // from 0 at `from`, so a caller must start it at the outer level, not inside a nested type.
    static std::size_t topLevelComma(const std::string& text, std::size_t from = 0) {
        int depth = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            if (text[i] == '<' || text[i] == '(') ++depth;
            if (text[i] == '>' || text[i] == ')') --depth;
            if (text[i] == ',' && depth == 0) return i;
        }
        return std::string::npos;
    }

    // "function(integer, UI.Object) -> string" as fun(p1: integer, p2: UI.Object): string.
    std::string callbackType(const std::string& name) const {
        int depth = 0;
        std::size_t close = std::string::npos;
        // Index 8 is the opening parenthesis right after "function", so depth becomes 1 at once
        // and the loop ends at the bracket that brings it back to 0.
        for (std::size_t i = 8; i < name.size() && close == std::string::npos; ++i) {
            if (name[i] == '(' || name[i] == '<') ++depth;
            if (name[i] == ')' || name[i] == '>') --depth;
            if (depth == 0) close = i;
        }
        if (close == std::string::npos) return "function";
        const std::string inner = name.substr(9, close - 9);
        std::vector<std::string> parameters;
        // The check for empty text keeps "function()" from getting one nameless parameter. For
        // "integer, UI.Object" the starts are 0 and 9; after the last piece, start lies beyond the
        // end and stops the loop.
        for (std::size_t start = 0; !inner.empty() && start <= inner.size();) {
            const std::size_t comma = topLevelComma(inner, start);
            const std::size_t end = comma == std::string::npos ? inner.size() : comma;
            parameters.push_back("p" + std::to_string(parameters.size() + 1) + ": " +
                                 annotation(inner.substr(start, end - start)));
            start = end + 2;
        }
        std::string type = "fun(" + base::joined(parameters, ", ") + ")";
        const std::string arrow = " -> ";
        // When the closing parenthesis is the last character, close + 1 equals the size, which
        // compare accepts; it then finds no arrow and the type gets no result.
        if (name.compare(close + 1, arrow.size(), arrow) == 0) type += ": " + annotation(name.substr(close + 1 + arrow.size()));
        return type;
    }

    std::set<std::string> classes_;
};

// Decides whether a name can stand bare in Lua source. Keywords are refused as well, since
// "function X.end()" would not parse. The casts are needed because the character tests are
// undefined for negative char values.
bool isIdentifier(const std::string& name) {
    static const std::set<std::string> keywords = {"and",  "break", "do",     "else", "elseif", "end",
                                                   "false", "for",  "function", "goto", "if",     "in",
                                                   "local", "nil",  "not",    "or",   "repeat", "return",
                                                   "then", "true",  "until",  "while"};
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return !keywords.contains(name);
}

// Numbers follow the position in the signature, so the second parameter is p2; "..." keeps its
// spelling because Lua requires it for varargs.
std::string parameterName(const std::vector<std::string>& parameters, std::size_t i) {
    return parameters[i] == "..." ? "..." : "p" + std::to_string(i + 1);
}

std::string parameterType(const Types& types, const std::string& parameter) {
    return parameter == "..." ? "any" : types.annotation(parameter);
}

// Used where a result stands inside a type; appendFunction writes a variable result as "any ..."
// on its own @return line instead.
std::string resultType(const Types& types, const std::string& result) {
    return result == "..." ? "any" : types.annotation(result);
}

// fun(p1: string, ...: any): boolean
std::string functionType(const Types& types, const lua::ApiSignature& signature) {
    std::vector<std::string> parameters;
    for (std::size_t i = 0; i < signature.parameters.size(); ++i)
        parameters.push_back(parameterName(signature.parameters, i) + ": " +
                             parameterType(types, signature.parameters[i]));
    std::string type = "fun(" + base::joined(parameters, ", ") + ")";
    if (!signature.result.empty()) type += ": " + resultType(types, signature.result);
    return type;
}

// Needs at least one overload, which appendClass checks before calling. The names gathered for the
// @param lines are reused in the function's header, so the two agree.
void appendFunction(std::string& out, const Types& types, const std::string& owner, const lua::ApiMember& member) {
    const lua::ApiSignature& first = member.overloads.front();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < first.parameters.size(); ++i) {
        names.push_back(parameterName(first.parameters, i));
        out += "---@param " + names.back() + ' ' + parameterType(types, first.parameters[i]) + '\n';
    }
    if (first.result == "...")
        out += "---@return any ...\n";
    else if (!first.result.empty())
        out += "---@return " + types.annotation(first.result) + '\n';
    for (std::size_t i = 1; i < member.overloads.size(); ++i)
        out += "---@overload " + functionType(types, member.overloads[i]) + '\n';
    const bool method = member.kind == lua::MemberKind::Method;
    if (isIdentifier(member.name)) {
        out += "function " + owner + (method ? ':' : '.') + member.name + '(' + base::joined(names, ", ") + ") end\n";
    } else {
        // The bracket form has no colon syntax, so a method's self must be spelled out: a method
        // "end" with one parameter becomes X["end"] = function(self, p1) end. It is added after
        // the @param lines, which therefore do not mention it.
        if (method) names.insert(names.begin(), "self");
        out += owner + "[\"" + member.name + "\"] = function(" + base::joined(names, ", ") + ") end\n";
    }
}

// ---@operator add(Engine.Vector3): Engine.Vector3 for an operator whose
// first operand is the class; unary ones name no operand.  An operator with
// the object second (number * vector) has no annotation form.
std::string operatorLine(const Types& types, const std::string& owner, const lua::ApiMember& member,
                         const lua::ApiSignature& signature) {
    // Drops the two leading underscores of the metamethod name: "__add" becomes "add".
    const std::string event = member.name.substr(2);
    // Comparisons and tostring are not among the operators that @operator can describe, so they
    // yield no line.
    if (event == "eq" || event == "lt" || event == "le" || event == "tostring") return "";
    if (signature.parameters.empty() || signature.parameters[0] != owner) return "";
    const std::string result = signature.result.empty() ? "" : ": " + resultType(types, signature.result);
    if (signature.parameters.size() == 1) return "---@operator " + event + result + '\n';
    if (signature.parameters.size() != 2) return "";
    return "---@operator " + event + '(' + parameterType(types, signature.parameters[1]) + ')' + result + '\n';
}

// The class table with its fields, operators and constructors.
void appendDeclaration(std::string& out, const Types& types, const lua::ApiClass& cls) {
    out += "---@class " + cls.name;
    // annotation returns a listed class's name unchanged, so this comparison leaves out a base
    // that the annotation files do not declare.
    if (!cls.base.empty() && types.annotation(cls.base) == cls.base) out += " : " + cls.base;
    out += '\n';
    for (const lua::ApiMember& member : cls.members) {
        // Members with overloads are written elsewhere as functions, operators or constructors. A
        // @field line also needs a plain name, so others are skipped.
        if (!member.overloads.empty() || !isIdentifier(member.name)) continue;
        out += "---@field " + member.name + ' ' + types.annotation(member.type) + ' ' + lua::kindName(member.kind) +
               (member.readOnly ? " (read-only)\n" : "\n");
    }
    for (const lua::ApiMember& member : cls.members)
        if (member.kind == lua::MemberKind::Operator)
            for (const lua::ApiSignature& signature : member.overloads) out += operatorLine(types, cls.name, member, signature);
    for (const lua::ApiMember& member : cls.members)
        if (member.kind == lua::MemberKind::Constructor)
            for (const lua::ApiSignature& signature : member.overloads)
                out += "---@overload " + functionType(types, signature) + '\n';
    // Must directly follow the annotation lines, because the language server ties them to the
    // statement below them.
    out += cls.name + " = {}\n";
}

// Writes the values as a real table, one "name = number" entry each, which the @enum line above it
// turns into a type.
void appendEnumeration(std::string& out, const lua::ApiClass& cls) {
    out += "---@enum " + cls.name + '\n' + cls.name + " = {\n";
    for (const auto& [name, value] : cls.values) out += "    " + name + " = " + std::to_string(value) + ",\n";
    out += "}\n";
}

// The table comes first, since "function X.f()" assigns into X and needs it to exist. Fields,
// constructors and operators are skipped in the loop, having been dealt with in appendDeclaration.
void appendClass(std::string& out, const Types& types, const lua::ApiClass& cls) {
    if (cls.enumeration) {
        appendEnumeration(out, cls);
    } else {
        appendDeclaration(out, types, cls);
    }
    for (const lua::ApiMember& member : cls.members) {
        if (member.overloads.empty() || member.kind == lua::MemberKind::Constructor ||
            member.kind == lua::MemberKind::Operator)
            continue;
        out += '\n';
        appendFunction(out, types, cls.name, member);
    }
}

// For a name without a dot, find gives npos and substr returns the whole name, so such a class
// gets a file of its own.
std::string rootOf(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

// Builds every file's text in memory before touching the disk. Files are then written in the order
// of their roots, and a failure leaves those before it in place.
std::vector<std::string> writeLuaAnnotations(const std::vector<lua::ApiClass>& classes, const std::string& directory) {
    const Types types(classes);
    std::map<std::string, std::string> files;  // root -> text
    std::set<std::string> declared;
    for (const lua::ApiClass& cls : classes) {
        std::string& out = files[rootOf(cls.name)];
        // An empty text means the root is new. The @meta line marks the file as definitions for
        // the language server, not code to run.
        if (out.empty()) out = "---@meta\n";
        // The namespace tables along the way ("Velkarion", "Velkarion.SDK");
        // the classes come sorted, so a class that is also a namespace is
        // declared before what lies in it.
        for (std::size_t dot = cls.name.find('.'); dot != std::string::npos; dot = cls.name.find('.', dot + 1))
            if (declared.insert(cls.name.substr(0, dot)).second) out += '\n' + cls.name.substr(0, dot) + " = {}\n";
        // Keeps a class that is also a namespace from being declared again: after "A.B", the class
        // "A.B.C" finds both "A" and "A.B" taken and adds no "A.B = {}" line that would replace
        // the class table.
        declared.insert(cls.name);
        out += '\n';
        appendClass(out, types, cls);
    }
    fs::create_directories(directory);
    std::vector<std::string> written;
    for (const auto& [root, text] : files) {
        const fs::path path = fs::path(directory) / (root + ".lua");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        // A failed open is noticed here too: the stream stays in its failed state through the
        // write and the flush.
        if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
        written.push_back(path.string());
    }
    return written;
}

}  // namespace kshost
