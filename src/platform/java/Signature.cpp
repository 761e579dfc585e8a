// Signature — parsing and printing of method descriptors.
#include "platform/java/Signature.h"

#include "platform/java/JavaError.h"

namespace java {

// Converts between descriptor text and lists of Java types, and builds the signature that a call
// asks for from its actual arguments. Parsing works from the left on a shrinking view of the text,
// and each failure is reported as BadDefinition with the whole descriptor quoted.
Signature Signature::parse(std::string_view descriptor) {
    auto bad = [&](const std::string& why) {
        return JavaError(JavaError::Kind::BadDefinition,
                         "bad Java method descriptor \"" + std::string(descriptor) + "\": " + why);
    };
    std::string_view rest = descriptor;
    auto consume = [&](bool allowVoid) {
        try {
            return JavaType::consume(rest, allowVoid);
        } catch (const JavaError& error) {
            throw bad(error.what());
        }
    };
    if (!rest.starts_with('(')) throw bad("it must start with '('");
    rest.remove_prefix(1);
    Signature signature;
    while (!rest.empty() && rest.front() != ')') signature.params.push_back(consume(false));
    // The loop stops at ')' or at the end of the text, so empty here means the bracket never came.
    if (rest.empty()) throw bad("the parameter list lacks its ')'");
    rest.remove_prefix(1);
    // Void is allowed only here: "(I)V" parses, "(V)I" does not.
    signature.result = consume(true);
    if (!rest.empty()) throw bad("unexpected text after the result type");
    return signature;
}

Signature Signature::of(const std::vector<Value>& args, const JavaType& result) {
    Signature signature;
    signature.result = result;
    for (const Value& arg : args) {
        if (arg.isVoid())
            throw JavaError(JavaError::Kind::WrongType, "void cannot be passed as a Java argument");
        // A null argument still carries the type it was made with, so it takes part in the lookup
        // like any other.
        signature.params.push_back(arg.type());
    }
    return signature;
}

std::string Signature::descriptor() const {
    std::string text = "(";
    for (const JavaType& param : params) text += param.descriptor();
    return text + ")" + result.descriptor();
}

}  // namespace java
