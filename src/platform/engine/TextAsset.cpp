// TextAsset — the text view of the bytes.
#include "platform/engine/TextAsset.h"

namespace engine {

std::string_view TextAsset::text() const noexcept {
    std::string_view text = bytes_.text();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace engine
