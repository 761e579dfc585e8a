// ComboBox_lua — UI.ComboBox.
#include "platform/ui/ComboBox.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Returns a copy, so changing the returned list does not change the combo box; the list has to be
// assigned back.
std::vector<std::string> itemsOf(const ComboBox& combo) { return combo.items; }
// Replaces the texts alone. The selected index and title stay as they are, and no change listener
// runs.
void setItemsOf(ComboBox& combo, std::vector<std::string> items) { combo.items = std::move(items); }
std::vector<std::string> valuesOf(const ComboBox& combo) { return combo.values; }
void setValuesOf(ComboBox& combo, std::vector<std::string> values) { combo.values = std::move(values); }
int selectedIndexOf(const ComboBox& combo) { return combo.selectedIndex(); }
std::string valueOf(const ComboBox& combo) { return combo.value(); }
void addChange(ComboBox& combo, std::function<void()> listener) { combo.addChangeListener(std::move(listener)); }

}  // namespace

void registerComboBoxGlue(lua::Env& env) {
    // Assigning selectedIndex goes through setSelectedIndex(), with its range check, title update
    // and listeners. value has no setter because it is derived from the selection.
    lua::Class<ComboBox>(env, "UI.ComboBox")
        .base<Label>()
        .constructor<>()
        .property("items", &itemsOf, &setItemsOf)
        .property("values", &valuesOf, &setValuesOf)
        .property("selectedIndex", &selectedIndexOf, &ComboBox::setSelectedIndex)
        .property("value", &valueOf)
        .method("AddChanged", &addChange);
}

}  // namespace ui
