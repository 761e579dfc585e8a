-- Init — the sample game's entry script, required once the hot-update
-- script has entered the game.
print("Init: the sample game starts")

-- The theme loops as music and the button click plays once, both loaded by
-- name from the "music" bundle.
local res = KSFramework.ResMgr.Instance
local theme = res:LoadBundleSync(res:GetBundleName("music")):LoadAsset("theme")
print(string.format("Init: music \"%s\", %.1f s, %d Hz, %d channel(s)", theme.name, theme.length, theme.frequency,
    theme.channels))

local audio = KSFramework.AudioManager.getInstance()
audio.MusicVolume = 0.8
audio:PlayMusic("theme")
audio:PlayClip("common_button", 1000, false)

-- The start window: the UI package's bundle, then the window itself.
UI.Package.AddPackage(res:LoadBundleSync(res:GetBundleName("UI/Main/Main")))
MainWindow = KSFramework.FUIController(true, "Main", "MainWin")
MainWindow:Show()
