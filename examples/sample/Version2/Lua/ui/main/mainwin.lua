-- MainWin — the sample game's start window in version 2: the list says
-- what this version shows, the status line follows the login, and the start
-- button asks the server to start.  The open window is the global
-- StartWindow, for the connection's answers.
local WinBase = require("UI/WinBase")
local MainWin = WinBase.derive("MainWin")

local rows = { "Delivered by a hot update", "Logged in over TCP", "Music and a click" }

function MainWin:OnInit()
    StartWindow = self
    self._list.itemRenderer = function(index, item) item:GetChild("title").text = rows[index + 1] end
    self._list.numItems = #rows
    self._status.text = "Logging in..."
    self._btnStart:AddClick(function()
        print("MainWin start clicked")
        self._status.text = "Starting..."
        -- The connection's module as the network manager imported it.
        KSFramework.LuaModule.Instance:Import("Net/Network"):Send("start", "go")
    end)
end

function MainWin:LoggedIn(player)
    self._status.text = "Logged in as " .. player
end

function MainWin:Started()
    self._status.text = "Started!"
end

return MainWin
