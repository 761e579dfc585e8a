-- MainWin — the sample game's start window: a title, the logo, a list of
-- what the sample shows, and a start button.
local WinBase = require("UI/WinBase")
local MainWin = WinBase.derive("MainWin")

local rows = { "Scripts from bundles", "A UI package", "Clicks from --input" }

function MainWin:OnInit()
    self._list.itemRenderer = function(index, item) item:GetChild("title").text = rows[index + 1] end
    self._list.numItems = #rows
    self._btnStart:AddClick(function()
        self._status.text = "Started!"
        print("MainWin start clicked")
    end)
end

return MainWin
