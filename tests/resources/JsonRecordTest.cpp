// JsonRecordTest — a server answer read into a record: its fields by name,
// and answers that are no JSON object, or nest too deep to be written back,
// refused with an error naming the record.
#include "resources/GetHeadData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace KSFramework {
namespace {

TEST(JsonRecordTest, FieldsAreReadByNameAndOthersKeepTheirDefaults) {
    const GetHeadData head = GetHeadData::FromJson(R"({"lastChangeTime": 789, "avatar": "QUJD", "extra": [1]})");
    EXPECT_EQ(head.lastChangeTime, 789);
    EXPECT_EQ(head.avatar, "QUJD");
    EXPECT_EQ(GetHeadData::FromJson(R"({"lastChangeTime": "789"})").lastChangeTime, 0);
}

TEST(JsonRecordTest, AnswersThatAreNoObjectFailNamingTheRecord) {
    const std::string deep = R"({"avatar": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        std::string answer;
        const char* reason;
    };
    for (const Case& c : {Case{"[1, 2]", "is not a JSON object"}, Case{"{\"avatar\": ", "is not valid JSON"},
                          Case{"", "is not valid JSON"}, Case{deep, "nests arrays and objects deeper than"}}) {
        SCOPED_TRACE(c.answer.substr(0, 20));
        try {
            GetHeadData::FromJson(c.answer);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with("GetHeadData: the response")) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace KSFramework
