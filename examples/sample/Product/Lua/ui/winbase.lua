-- WinBase — the base class of the sample game's windows: every hook says
-- that it ran, so a run's output shows the window's life.
local WinBase = {}
WinBase.__index = WinBase

for _, hook in ipairs({ "OnInit", "OnOpen", "OnClose", "OnDispose" }) do
    WinBase[hook] = function(self) print(self.name .. " " .. hook) end
end

-- A window class deriving from WinBase, named for the output.
function WinBase.derive(name)
    local class = setmetatable({}, WinBase)
    class.__index = class
    function class.New(controller)
        return setmetatable({ name = name, controller = controller, _super = WinBase }, class)
    end
    return class
end

return WinBase
