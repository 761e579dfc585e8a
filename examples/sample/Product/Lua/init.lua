-- Init — the sample game's entry script, required once the hot-update
-- script has entered the game.
print("Init: the sample game starts")

-- The start window: the UI package's bundle, then the window itself.
local resources = KSFramework.ResMgr.Instance
UI.Package.AddPackage(resources:LoadBundleSync(resources:GetBundleName("UI/Main/Main")))
MainWindow = KSFramework.FUIController(true, "Main", "MainWin")
MainWindow:Show()
