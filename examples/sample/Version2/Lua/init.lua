-- Init — version 2 of the sample game, as the hot update delivers it: the
-- start window, the theme, and a login at the game server that the gate
-- configuration names ("Game", host:port).
print("Init: the sample game " .. KSFramework.ResMgr.LoadFileBytes("version.txt", false):gsub("%s+$", "") .. " starts")

local res = KSFramework.ResMgr.Instance
local audio = KSFramework.AudioManager.getInstance()
audio.MusicVolume = 0.8
audio:PlayMusic("theme")

UI.Package.AddPackage(res:LoadBundleSync(res:GetBundleName("UI/Main/Main")))
MainWindow = KSFramework.FUIController(true, "Main", "MainWin")
MainWindow:Show()

local game = KSFramework.GateConfig.GetValue("Game")
local host, port = game:match("^(.+):(%d+)$")
print("Init: logging in at " .. game)
KSFramework.NetworkManager.Instance:ConnectServer(host, tonumber(port))
