-- HotUpdate — the sample game's hot-update script.  It checks nothing
-- remote yet: it greets the host, counts a few frames and enters the game.
local HotUpdate = {}
HotUpdate.__index = HotUpdate

-- The frame in which the script hands over to the game.
local enterGameFrame = 3

function HotUpdate.New(behaviour)
    print("HotUpdate New")
    return setmetatable({ behaviour = behaviour, frames = 0 }, HotUpdate)
end

function HotUpdate:Awake()
    print("HotUpdate Awake")
end

function HotUpdate:Start()
    print("HotUpdate Start")
end

function HotUpdate:Update()
    self.frames = self.frames + 1
    print("HotUpdate Update " .. self.frames)
    if self.frames == enterGameFrame then
        print("HotUpdate GotoGame")
        KSFramework.Main.Instance:GotoGame()
    end
end

function HotUpdate:OnApplicationFocus(focused)
    print("HotUpdate OnApplicationFocus " .. tostring(focused))
end

function HotUpdate:OnDestroy()
    print("HotUpdate OnDestroy")
end

return HotUpdate
