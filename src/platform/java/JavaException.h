// JavaException — an exception thrown by Java code, carried to the C++ caller.
//
// A simulated method throws one to model a Java throw; the layer adds the
// member that was executing (the innermost one, as a Java stack trace would
// show it) and lets it reach whoever made the call.
#pragma once

#include "platform/java/JavaError.h"

#include <string>

namespace java {

class JavaException : public JavaError {
public:
    // `javaClass` is the exception's Java class, e.g. "java.lang.IllegalStateException".
    JavaException(std::string javaClass, std::string javaMessage, std::string where = {})
        : JavaError(Kind::Thrown, describe(javaClass, javaMessage, where)),
          javaClass_(std::move(javaClass)),
          javaMessage_(std::move(javaMessage)),
          where_(std::move(where)) {}

    const std::string& javaClass() const noexcept { return javaClass_; }
    const std::string& javaMessage() const noexcept { return javaMessage_; }
    // The Java member that threw, as "com.example.Api.login(I)V"; empty until
    // the exception has left a simulated method.
    const std::string& where() const noexcept { return where_; }

private:
    static std::string describe(const std::string& javaClass, const std::string& javaMessage,
                                const std::string& where) {
        std::string text = javaClass;
        if (!javaMessage.empty()) text += ": " + javaMessage;
        if (!where.empty()) text += " (thrown in " + where + ")";
        return text;
    }

    std::string javaClass_;
    std::string javaMessage_;
    std::string where_;
};

}  // namespace java
