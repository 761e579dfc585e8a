-- HotUpdate — the sample game's hot-update script.  It asks the update
-- server that the gate configuration names ("Hotupdate") for the release's
-- file list ("md5 size path" per line), downloads each file whose MD5
-- differs from the local copy, checks each download against the list and
-- writes it into the document directory.  Those writes replace the
-- downloaded copy the client may be running, so before the first of them
-- that copy is retired (its version file gets the in-app version, which
-- does not count), and the new version file comes last: a client stopped
-- at any point boots the in-app files or the finished update, each whole.
-- Then FinishHotUpdate hands the new files over.  An update that fails
-- after the retirement (a download failed or arrived damaged) hands over
-- too, to the in-app files, rather than play on half-replaced ones.  With
-- nothing to download, or no update server configured or reachable, it
-- enters the game.
local ResMgr = KSFramework.ResMgr
local Main = KSFramework.Main

local HotUpdate = {}
HotUpdate.__index = HotUpdate

local function kib(bytes) return string.format("%.1f KiB", bytes / 1024) end

-- The version this client runs: the downloaded copy when it is in use.
local function runningVersion()
    return (ResMgr.LoadFileBytes(ResMgr.VersionFileName, false):gsub("%s+$", ""))
end

-- The bytes an update builds on for `path`: the document copy where there
-- is one, counting or not (a killed update is finished from where it
-- stopped), else the in-app one; nil when there is neither.
local function localCopy(path)
    local found = KSFramework.KResourceModule.GetResourceFullPath(path, false, true)
    if found == KSFramework.GetResourceFullPathType.Invalid then return nil end
    return ResMgr.LoadFileBytes(path, true)
end

-- Makes the downloaded copy stop counting, unless it already does not: its
-- version file gets the in-app version, which is not newer.  True when it
-- did: the files this client may be running are about to be replaced.
local function retireDownloadedCopy()
    local inApp = ResMgr.LoadInAppFileBytes(ResMgr.VersionFileName)
    if localCopy(ResMgr.VersionFileName) == inApp then return false end
    ResMgr.WriteDocFile(ResMgr.VersionFileName, inApp)
    print("HotUpdate: the downloaded version no longer counts until the update is written")
    return true
end

-- "md5 size path" lines as { md5 =, size =, path = } entries.
local function parseList(text)
    local files = {}
    for md5, size, path in text:gmatch("(%x+) (%d+) ([^\n]+)\n") do
        files[#files + 1] = { md5 = md5, size = tonumber(size), path = path }
    end
    return files
end

function HotUpdate.New(behaviour)
    return setmetatable({ behaviour = behaviour }, HotUpdate)
end

function HotUpdate:Start()
    self.version = runningVersion()
    self.server = KSFramework.GateConfig.HotUpdateUrl()
    if not self.server then
        print("HotUpdate: running version " .. self.version .. "; no update server configured")
        self.enterGame = true
        return
    end
    print("HotUpdate: running version " .. self.version .. "; asking " .. self.server .. " for updates")
    self:fetch("files.txt", self.compare)
end

-- One request at a time; `done(self, body)` gets the body of a success.
function HotUpdate:fetch(path, done)
    local request = Engine.HttpRequest.Get(self.server .. "/" .. path)
    request.timeout = 10
    self.pending = { request = request, path = path, done = done }
    self.behaviour:StartCoroutine(request:Send())
end

function HotUpdate:Update()
    if self.enterGame then
        self.enterGame = false
        print("HotUpdate GotoGame")
        Main.Instance:GotoGame()
    end
    local pending = self.pending
    if not pending or not pending.request.isDone then return end
    self.pending = nil
    local request = pending.request
    if request.isNetworkError or request.isHttpError then
        self:stop(pending.path .. " could not be fetched (" .. request.error .. ")")
        return
    end
    pending.done(self, request.bytes)
end

-- Gives up on the update: the game goes on with the files it ran, unless
-- they were retired and partly replaced, then with the in-app files.
function HotUpdate:stop(why)
    if self.retired then
        print("HotUpdate: " .. why .. "; restarting into the in-app version")
        Main.Instance:FinishHotUpdate()
    else
        print("HotUpdate: " .. why .. "; playing version " .. self.version)
        self.enterGame = true
    end
end

function HotUpdate:compare(list)
    self.queue, self.total, self.done = {}, 0, 0
    local versionFile
    for _, file in ipairs(parseList(list)) do
        local copy = localCopy(file.path)
        if not copy or KSFramework.Util.md5(copy) ~= file.md5 then
            if file.path == ResMgr.VersionFileName then versionFile = file
            else self.queue[#self.queue + 1] = file end
            self.total = self.total + file.size
        end
    end
    self.queue[#self.queue + 1] = versionFile
    if #self.queue == 0 then
        print("HotUpdate: version " .. self.version .. " is up to date")
        self.enterGame = true
        return
    end
    print(string.format("HotUpdate: %d files to download, %s", #self.queue, kib(self.total)))
    self.next = 1
    self:download()
end

function HotUpdate:download()
    local file = self.queue[self.next]
    self:fetch(file.path, function(_, data)
        if #data ~= file.size or KSFramework.Util.md5(data) ~= file.md5 then
            self:stop(file.path .. " arrived damaged")
            return
        end
        if self.next == 1 then self.retired = retireDownloadedCopy() end
        ResMgr.WriteDocFile(file.path, data)
        self.done = self.done + #data
        print(string.format("HotUpdate: %d/%d %s (%s of %s)", self.next, #self.queue, file.path, kib(self.done),
            kib(self.total)))
        self.next = self.next + 1
        if self.next <= #self.queue then
            self:download()
        else
            print("HotUpdate: the update is written; handing over")
            Main.Instance:FinishHotUpdate()
        end
    end)
end

function HotUpdate:OnDestroy()
    print("HotUpdate OnDestroy")
end

return HotUpdate
