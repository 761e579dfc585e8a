// PbState — descriptor loading and type lookup for the "pb" module.
#include "native/PbState.h"

#include <google/protobuf/descriptor.pb.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace native {

namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptorProto;

// Loads serialized descriptor files into a pool in two passes, then looks up and instantiates
// their message types. The load first builds the files not yet known in a scratch pool, and once
// they all succeed it builds them again in the lasting pool and records their bytes. Those bytes
// decide on a later load whether a repeated file is skipped or refused. Build errors are gathered
// into one text that becomes the exception.
class Collector : public DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& filename, const std::string& element, const google::protobuf::Message*,
                  ErrorLocation, const std::string& message) override {
        if (!text.empty()) text += "; ";
        text += filename;
        if (!element.empty()) text += ": " + element;
        text += ": " + message;
    }

    std::string text;
};

}  // namespace

void PbState::load(const char* bytes, std::size_t size) {
    google::protobuf::FileDescriptorSet set;
    if (size > static_cast<std::size_t>(INT_MAX) || !set.ParseFromArray(bytes, static_cast<int>(size))) {
        throw std::runtime_error("not a serialized FileDescriptorSet");
    }

    // Build the new files in a scratch pool over ours first, so that a bad
    // file leaves ours untouched.
    DescriptorPool staging(&pool_);
    // The pointers refer into the parsed set, so it has to outlive this list.
    std::vector<std::pair<const FileDescriptorProto*, std::string>> fresh;
    for (const FileDescriptorProto& file : set.file()) {
        std::string serialized = file.SerializeAsString();
        if (const auto it = loadedFiles_.find(file.name()); it != loadedFiles_.end()) {
            if (it->second != serialized) {
                throw std::runtime_error("file '" + file.name() + "' is already loaded with different contents");
            }
            continue;
        }
        Collector errors;
        if (!staging.BuildFileCollectingErrors(file, &errors)) throw std::runtime_error(errors.text);
        fresh.emplace_back(&file, std::move(serialized));
    }
    // Same order as in the staging pass, so imports that resolved there resolve here too.
    for (auto& [file, serialized] : fresh) {
        Collector errors;
        if (!pool_.BuildFileCollectingErrors(*file, &errors)) throw std::runtime_error(errors.text);
        loadedFiles_.emplace(file->name(), std::move(serialized));
    }
}

const google::protobuf::Descriptor& PbState::messageType(std::string_view fullName) const {
    // The pool knows names without the leading dot: '.pkg.Msg' is looked up as 'pkg.Msg'.
    if (!fullName.empty() && fullName.front() == '.') fullName.remove_prefix(1);
    const auto* type = pool_.FindMessageTypeByName(std::string(fullName));
    if (!type) throw std::runtime_error("unknown message type '" + std::string(fullName) + "'");
    return *type;
}

google::protobuf::Message* PbState::newMessage(const google::protobuf::Descriptor& type) {
    // The factory keeps the prototype; New makes a separate heap object, which must be deleted
    // before the factory goes.
    return factory_.GetPrototype(&type)->New();
}

}  // namespace native
