/*
 * Resolves a `--platform` argument against one constant table that pairs engine platforms with the
 * folders their bundles lie in. Both public functions look the name up through rowNamed, by exact,
 * case-sensitive comparison; platformNamed takes whatever row matches, while bundlesPlatformNamed
 * also demands a folder. A refusal lists the accepted names from the same table, filtered the same
 * way, so a new row reaches the lookup and the messages together.
 */
#include "PlatformNames.h"

#include <stdexcept>
#include <string_view>

#include "resources/KResourceModule.h"

namespace kshost {
namespace {

using KSFramework::KResourceModule;

struct PlatformRow {
    engine::Platform platform;
    std::string_view bundles;  // empty: packed for no platform of its own
};

// Row order is the order of the names in error messages.
constexpr PlatformRow platformRows[] = {
    {engine::Platform::Android, KResourceModule::PlatformName_Android},
    {engine::Platform::IPhonePlayer, KResourceModule::PlatformName_iOS},
    {engine::Platform::WindowsPlayer, KResourceModule::PlatformName_Windows},
    {engine::Platform::MacPlayer, KResourceModule::PlatformName_Mac},
    {engine::Platform::WindowsEditor, {}},
    {engine::Platform::MacEditor, {}},
    {engine::Platform::Other, {}},
};

bool hasBundles(const PlatformRow& row) { return !row.bundles.empty(); }
bool anyRow(const PlatformRow&) { return true; }

// "Android, IPhonePlayer or iOS, ..." over the rows `keep` accepts.
template <typename Keep>
std::string accepted(Keep keep) {
    std::string names;
    for (const PlatformRow& row : platformRows) {
        if (!keep(row)) continue;
        if (!names.empty()) names += ", ";
        names += engine::platformName(row.platform);
        // The folder is named only when it differs from the host's name, so no entry reads "X or
        // X".
        if (hasBundles(row) && row.bundles != engine::platformName(row.platform))
            names += " or " + std::string(row.bundles);
    }
    return names;
}

// The result points into the constant table and stays valid; null means no match. Without the
// hasBundles test an empty name would match a row that has no folder.
const PlatformRow* rowNamed(const std::string& name) {
    for (const PlatformRow& row : platformRows)
        if (name == engine::platformName(row.platform) || (hasBundles(row) && name == row.bundles)) return &row;
    return nullptr;
}

}  // namespace

engine::Platform platformNamed(const std::string& name) {
    if (const PlatformRow* row = rowNamed(name)) return row->platform;
    throw std::invalid_argument("--platform \"" + name + "\" is no platform (" + accepted(anyRow) + ")");
}

std::string bundlesPlatformNamed(const std::string& name) {
    const PlatformRow* row = rowNamed(name);
    if (row && hasBundles(*row)) return std::string(row->bundles);
    // A row found here is a known platform without a folder, which gets its own reason.
    const std::string why = row ? "has no bundles of its own (an editor reads those of the platform it builds for)"
                                : "is no platform to pack for";
    throw std::invalid_argument("--platform \"" + name + "\" " + why + " (" + accepted(hasBundles) + ")");
}

}  // namespace kshost
