// JsonRecord — filling small records from JSON objects by field name, as the
// server's answers are read: a field that is missing, or of another JSON
// type, keeps its default.
#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace KSFramework {

class JsonRecord {
public:
    // The parsed object; throws std::invalid_argument for text that is not
    // a JSON object, naming `record`.
    static nlohmann::json Object(const std::string& record, const std::string& json);

    // A `Record` filled from the object in `json`, each field named by the
    // first of a pair (`std::pair{"code", &Record::code}`) read into the
    // member the second names; throws as Object does.
    template <class Record, class... Members>
    static Record Parse(const std::string& record, const std::string& json,
                        const std::pair<const char*, Members Record::*>&... fields) {
        const nlohmann::json object = Object(record, json);
        Record parsed;
        (Read(object, fields.first, parsed.*fields.second), ...);
        return parsed;
    }

private:
    template <class T>
    static void Read(const nlohmann::json& object, const char* field, T& target) {
        const auto found = object.find(field);
        if (found == object.end()) return;
        if constexpr (std::is_same_v<T, std::string>) {
            if (found->is_string()) target = found->get<std::string>();
        } else {
            if (found->is_number_integer()) target = found->get<T>();
        }
    }
};

}  // namespace KSFramework
