// ResMgr_language — the language switch: translation tables from scripts
// or bundles, handed to the UI toolkit as its string source.
#include "resources/ResMgr.h"

#include <stdexcept>

#include "platform/engine/TextAsset.h"
#include "platform/ui/Translations.h"

namespace KSFramework {

void ResMgr::SetLanguage(const std::string& language) {
    State& languages = state();
    // The new map drops the texts held so far, so the table comes from the bundle unless the
    // LanguageToSdk callback refills the map. SetLanguage("en") asks for "i18n/i18n_en": the
    // bundle of directory "i18n", asset "i18n_en".
    languages.I18nList = std::make_shared<I18nMap>();
    if (languages.LanguageToSdk) languages.LanguageToSdk(language);
    ChangeLanguage("i18n/i18n_" + language);
}

void ResMgr::ChangeLanguage(const std::string& path) {
    std::shared_ptr<I18nMap>& texts = state().I18nList;
    if (!texts) texts = std::make_shared<I18nMap>();
    std::string text;
    // A text stored in I18nList under this very path wins over the bundle.
    if (const auto found = texts->find(path); found != texts->end()) {
        text = found->second;
    } else {
        const std::string bundleName = GetBundleName(path);
        engine::AssetBundle* bundle = LoadBundle(bundleName);
        if (!bundle)
            throw std::runtime_error("ChangeLanguage(\"" + path + "\"): bundle \"" + bundleName + "\" could not be opened");
        const std::string assetName = GetAssetName(path);
        const auto table = bundle->loadAsset<engine::TextAsset>(assetName);
        if (!table)
            throw std::runtime_error("ChangeLanguage(\"" + path + "\"): bundle \"" + bundleName +
                                     "\" holds no text asset \"" + assetName + "\"");
        // The text is not added to I18nList, so the next switch to this path asks the bundle for
        // the asset again.
        text = std::string(table->text());
    }
    ui::Translations::setStringsSource(text);
}

}  // namespace KSFramework
