// BundlePacker — one step per bundle, then the manifest, then the copied
// files, all into a StagedDirectory that is committed last.
#include "pack/BundlePacker.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "base/Utf8.h"
#include "pack/FileList.h"
#include "pack/PackDescriptions.h"
#include "pack/PackError.h"
#include "pack/PackSource.h"
#include "pack/StagedDirectory.h"
#include "pack/VideoLength.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/StandardComponentCodecs.h"
#include "resources/ResMgr.h"
#include "platform/ui/Package.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

namespace fs = std::filesystem;
using Bundle = PackSource::Bundle;

// Packs a source tree into an output directory for one platform. The platform, the paths and the
// copied files are checked before staging begins; the contents of a bundle are checked while it is
// built. Refused content surfaces as a PackError that carries the path it belongs to. All output
// goes below the staging path and the commit comes last, so an exception on the way leaves it
// uncalled. Texts are passed around as views of the bytes read, so those bytes have to outlive the
// view.
std::string_view textOf(const base::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// What the writer refuses, told against the file it came from.
template <class Add>
void adding(const std::string& file, Add add) {
    // Keeps the writer's own message and attaches the file to it. Exceptions of other types pass
    // through unchanged.
    try {
        add();
    } catch (const std::invalid_argument& refused) {
        throw PackError(file, refused.what());
    } catch (const engine::FormatError& refused) {
        throw PackError(file, refused.what());
    }
}

void checkPlatform(const std::string& platform) {
    if (std::find(BundlePacker::Platforms.begin(), BundlePacker::Platforms.end(), platform) !=
        BundlePacker::Platforms.end())
        return;
    std::string known;
    for (std::string_view name : BundlePacker::Platforms) known += (known.empty() ? "" : ", ") + std::string(name);
    throw PackError("", "\"" + platform + "\" is no platform to pack for (" + known + ")");
}

// Compares whole path components, not characters: /a/bc is not inside /a/b, but a directory is
// inside itself. Both paths have to be absolute and normalised already, since ".." is not resolved
// here.
bool inside(const fs::path& path, const fs::path& directory) {
    return std::mismatch(directory.begin(), directory.end(), path.begin(), path.end()).first == directory.end();
}

// OUT may be replaced only when it holds nothing a pack did not make.
void checkReplaceable(const fs::path& out) {
    const fs::file_status status = fs::symlink_status(out);
    if (!fs::exists(status)) return;
    if (!fs::is_directory(status)) throw PackError("", "the output " + out.string() + " exists and is no directory");
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (name != "version.txt" && name != "stage" && name != "config.json" && name != FileList::FileName &&
            name != KResourceModule::BundlesDirName)
            throw PackError("", "the output directory " + out.string() + " holds " + name +
                                    ", which no pack made; it is left alone (choose an empty or new directory)");
    }
}

// ---- Content checks ---------------------------------------------------------

class ScriptChecker {
public:
    // No standard libraries are opened, since compiling a chunk does not need them. luaL_newstate
    // returns null when it cannot allocate.
    ScriptChecker() : lua_(luaL_newstate(), lua_close) {
        if (!lua_) throw std::bad_alloc();
    }

    void check(const std::string& file, std::string_view text) {
        // Has to be tested separately, because the mark is itself valid UTF-8 and would pass the
        // check of the lines below.
        if (text.starts_with("\xEF\xBB\xBF"))
            throw PackError(file, "starts with a UTF-8 byte-order mark, which Lua reads as a syntax error");
        std::size_t line = 1;
        // Going line by line lets the message name the line; a newline byte never occurs inside a
        // UTF-8 sequence, so no character is cut. For "a\nb", of size 3, start takes 0 and 2 and
        // then 4, which ends the loop. Empty text is checked as one empty line.
        for (std::size_t start = 0; start <= text.size(); ++line) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (!base::Utf8::isValid(text.substr(start, end - start)))
                throw PackError(file, "line " + std::to_string(line) + " is not valid UTF-8 (scripts are UTF-8 text)");
            start = end + 1;
        }
        // Compiled only, never run; "=?" keeps Lua's message free of the
        // (possibly shortened) file name.
        const int status = luaL_loadbufferx(lua_.get(), text.data(), text.size(), "=?", "t");
        // Copied before the stack is cleared, because Lua may free the string once it is popped.
        std::string message = status == LUA_OK ? "" : lua_tostring(lua_.get(), -1);
        lua_settop(lua_.get(), 0);
        if (status == LUA_OK) return;
        if (message.starts_with("?:")) message.replace(0, 2, "line ");
        throw PackError(file, "does not compile: " + message);
    }

private:
    std::unique_ptr<lua_State, decltype(&lua_close)> lua_;
};

// The rules are chosen by path: whatever is neither version.txt nor stage is held to those of the
// settings JSON.
void checkCopied(const PackFile& file, const base::Bytes& bytes) {
    const std::string_view text = textOf(bytes);
    if (!base::Utf8::isValid(text)) throw PackError(file.path, "is not valid UTF-8 text");
    if (file.path == "version.txt") {
        try {
            // The version is compared with itself only to have it parsed; the result is dropped
            // and a malformed text shows as the exception.
            ResMgr::IsBiggerThan(std::string(text), std::string(text));
        } catch (const std::invalid_argument& e) {
            throw PackError(file.path, "is no version of the form major.minor.patch: " + std::string(e.what()));
        }
    } else if (file.path == "stage") {
        // An empty file is refused as well, since no character is found in it either.
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw PackError(file.path, "names no stage");
    } else {
        // The last argument turns parse exceptions off, so bad JSON comes back as a discarded
        // value and can be reported against the file.
        const auto config = nlohmann::json::parse(text, nullptr, false);
        if (config.is_discarded()) throw PackError(file.path, "is not valid JSON");
        // An empty object passes, because all_of holds for an empty range.
        if (!config.is_object() ||
            !std::all_of(config.begin(), config.end(), [](const nlohmann::json& stage) { return stage.is_object(); }))
            throw PackError(file.path, "must be a JSON object holding one object of settings per stage");
    }
}

// ---- Bundles ----------------------------------------------------------------

// Decodes an image or sound whole once, so that a damaged one is refused
// now and not when a client first shows or plays it.
void decodeWhole(const PackFile& file, const base::Bytes& bytes) {
    try {
        if (file.kind == PackFileKind::AudioClip) engine::AudioClip::decode(file.assetName, bytes);
        else engine::image_codec::decode(bytes);
    } catch (const engine::FormatError& damaged) {
        throw PackError(file.path, "asset \"" + file.assetName + "\": " + damaged.what());
    }
}

void addScripts(engine::BundleWriter& writer, const Bundle& bundle) {
    // One Lua state serves all scripts of the bundle; check empties its stack after each of them.
    ScriptChecker checker;
    for (const PackFile& file : bundle.files) {
        const base::Bytes bytes = PackSource::read(file);
        checker.check(file.path, textOf(bytes));
        adding(file.path, [&] { writer.addText(file.assetName, bytes); });
    }
}

void addAtlas(engine::BundleWriter& writer, const Bundle& bundle) {
    const PackFile& description = bundle.files.at(0);
    const PackFile& image = bundle.files.at(1);
    const auto regions = readAtlasDescription(description.path, textOf(PackSource::read(description)));
    const base::Bytes imageBytes = PackSource::read(image);
    decodeWhole(image, imageBytes);
    adding(description.path, [&] { writer.addSpriteAtlas(description.assetName, imageBytes, regions); });
}

// A package description must read as one, name the package as its file
// does, and use only the images and sounds of its own directory.
void checkUIPackage(const PackFile& file, const std::string& stem, std::string_view description, const Bundle& bundle) {
    std::vector<std::string> assets;
    for (const PackFile& other : bundle.files)
        if (other.kind == PackFileKind::Texture || other.kind == PackFileKind::AudioClip) assets.push_back(other.assetName);
    std::string name;
    try {
        name = ui::Package::check(description, assets);
    } catch (const std::invalid_argument& error) {
        throw PackError(file.path, error.what());
    }
    // The caller adds the package under the file's stem, so the name inside the description has to
    // agree with it.
    if (name != stem) throw PackError(file.path, "names the package \"" + name + "\"; the file names it \"" + stem + "\"");
}

void addDirectory(engine::BundleWriter& writer, const Bundle& bundle) {
    // Materials first: templates refer to them.
    std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials;
    for (const PackFile& file : bundle.files) {
        if (file.kind != PackFileKind::Material) continue;
        auto material = readMaterialDescription(file.path, file.assetName, textOf(PackSource::read(file)));
        adding(file.path, [&] { writer.addMaterial(*material); });
        materials.emplace(file.assetName, std::move(material));
    }
    for (const PackFile& file : bundle.files) {
        if (file.kind == PackFileKind::Material) continue;
        const base::Bytes bytes = PackSource::read(file);
        const std::string stem = fs::path(file.path).stem().string();
        switch (file.kind) {
        case PackFileKind::Text: adding(file.path, [&] { writer.addText(file.assetName, bytes); }); break;
        case PackFileKind::Texture:
            decodeWhole(file, bytes);
            adding(file.path, [&] { writer.addTexture(file.assetName, bytes); });
            break;
        case PackFileKind::AudioClip:
            decodeWhole(file, bytes);
            adding(file.path, [&] { writer.addAudioClip(file.assetName, bytes); });
            break;
        case PackFileKind::Template: {
            const auto root = readTemplateDescription(file.path, stem, textOf(bytes), materials);
            adding(file.path, [&] { writer.addTemplate(file.assetName, *root); });
            break;
        }
        case PackFileKind::VideoClip:
            adding(file.path, [&] { writer.addVideoClip(file.assetName, videoLength(bytes), bytes); });
            break;
        case PackFileKind::UIPackage:
            checkUIPackage(file, stem, textOf(bytes), bundle);
            adding(file.path, [&] { writer.addUIPackage(file.assetName, stem, bytes); });
            break;
        default: throw std::logic_error("no asset directory holds " + file.path + " as a file of this kind");
        }
    }
}

base::Bytes buildBundle(const Bundle& bundle) {
    engine::BundleWriter writer;
    switch (bundle.kind) {
    case PackSource::BundleKind::Scripts: addScripts(writer, bundle); break;
    case PackSource::BundleKind::Atlas: addAtlas(writer, bundle); break;
    case PackSource::BundleKind::Directory: addDirectory(writer, bundle); break;
    }
    base::Bytes bytes;
    // A refusal while the whole bundle is assembled belongs to no single file, so the bundle's
    // directory is named instead.
    adding(bundle.directory, [&] { bytes = writer.build(); });
    return bytes;
}

std::string describe(const Bundle& bundle) {
    const std::string count = std::to_string(bundle.files.size());
    switch (bundle.kind) {
    case PackSource::BundleKind::Scripts: return "scripts of " + bundle.directory + "/ (" + count + ")";
    case PackSource::BundleKind::Atlas: return "atlas " + bundle.directory;
    case PackSource::BundleKind::Directory: break;
    }
    return "bundle " + bundle.directory + " (" + count + (bundle.files.size() == 1 ? " asset)" : " assets)");
}

}  // namespace

BundlePacker::Summary BundlePacker::pack(const fs::path& source, const fs::path& out, const Options& options,
                                         const Progress& progress) {
    checkPlatform(options.platform);
    const fs::path root = fs::weakly_canonical(fs::absolute(source));
    const fs::path target = fs::weakly_canonical(fs::absolute(out));
    if (inside(target, root))
        throw PackError("", "the output directory " + target.string() + " lies inside the source tree " + root.string());
    checkReplaceable(target);

    const PackSource tree = PackSource::scan(root);
    std::vector<base::Bytes> copied;
    for (const PackFile& file : tree.copied()) {
        copied.push_back(PackSource::read(file));
        checkCopied(file, copied.back());
    }
    engine::registerStandardComponentCodecs();

    StagedDirectory staging(target);
    const fs::path bundlesDirectory = staging.path() / KResourceModule::BundlesDirName / options.platform;
    Summary summary;
    const auto writeBundle = [&](const std::string& key, base::Bytes bytes) {
        if (options.escape) bytes = Util::Escape(std::move(bytes));
        summary.bytes += bytes.size();
        Util::WriteFile((bundlesDirectory / key).string(), bytes, false);
    };
    const std::size_t steps = tree.bundles().size() + 2;
    std::size_t step = 0;
    const auto report = [&](std::string what) {
        if (progress) progress({++step, steps, std::move(what)});
    };

    engine::AssetBundleManifest manifest;
    for (const Bundle& bundle : tree.bundles()) {
        report(describe(bundle));
        writeBundle(bundle.key, buildBundle(bundle));
        manifest.addBundle(bundle.key, bundle.dependencies);
        ++summary.bundles;
        summary.assets += bundle.kind == PackSource::BundleKind::Atlas ? 1 : bundle.files.size();
        if (bundle.kind == PackSource::BundleKind::Scripts) summary.scripts = bundle.files.size();
    }

    report("manifest " + options.platform);
    engine::BundleWriter manifestWriter;
    manifestWriter.addManifest(manifest);
    writeBundle(options.platform, manifestWriter.build());

    std::string names;
    for (const PackFile& file : tree.copied()) names += (names.empty() ? "" : ", ") + file.path;
    report(names);
    for (std::size_t i = 0; i < copied.size(); ++i)
        Util::WriteFile((staging.path() / tree.copied()[i].path).string(), copied[i], false);
    FileList::write(staging.path());

    staging.commit();
    return summary;
}

}  // namespace KSFramework
