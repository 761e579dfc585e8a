-- ApiDriver — calls script-API members as the fuzz input says, with values
-- of the wrong type, nil, extreme numbers, long strings and path tricks.
-- Run by FuzzApi.cpp with the members (one "class\tname\tkind\tarity" a
-- line), the input (nil for the sweep) and a path inside the run's
-- temporary directories.  Every call is protected: a script error is an
-- answer, only a crash or a sanitizer report is a finding.
--
-- Only values that cannot name a path are kept from answers (objects,
-- numbers, booleans): a string built by a member from "../.." could climb
-- out of the temporary directories the run is kept in.
local listing, input, inside = ...
local targets = {}
for class, name, kind, arity in listing:gmatch("([^\t\n]*)\t([^\t\n]*)\t([^\t\n]*)\t(%d+)\n") do
    targets[#targets + 1] = {class = class, name = name, kind = kind, arity = tonumber(arity)}
end

local big = string.rep("a", 1 << 16)
local vocabulary = {
    function() return nil end, function() return true end, function() return false end,
    function() return 0 end, function() return -1 end, function() return 1 end, function() return 7 end,
    function() return math.maxinteger end, function() return math.mininteger end,
    function() return 2^53 end, function() return 2^31 end, function() return -2^31 end,
    function() return 1e308 end, function() return -1e308 end, function() return 0/0 end,
    function() return 1/0 end, function() return -1/0 end, function() return 0.5 end, function() return -0.5 end,
    function() return "" end, function() return "a" end, function() return big end,
    function() return ".." end, function() return "../../x.txt" end, function() return "a/../../b" end,
    function() return "..\\..\\x" end, function() return "x\0y" end, function() return "Head/../../y.jpg" end,
    function() return inside end, function() return "file://" .. inside end,
    function() return "http://127.0.0.1:9/x" end, function() return "1_2" end,
    function() return '{"a":[1,2],"luaFun":"x"}' end, function() return string.rep("[", 100000) end,
    function() return "%s%d%n{0}{99}{-1}" end, function() return "\255\254\192" end,
    function() return {} end, function() return {1, 2, 3} end, function() return {a = "b", [1] = 2} end,
    function() return function() end end, function() return function() error("fuzz") end end,
    function() return coroutine.create(function() end) end,
}

local seeds, pool = {}, {}
local function keep(list, most, ...)
    for i = 1, select("#", ...) do
        local v = select(i, ...)
        local t = type(v)
        if t == "userdata" or t == "number" or t == "boolean" then list[#list % most + 1] = v end
    end
end

local function classOf(name)
    local ok, found = pcall(function()
        local t = _G
        for part in name:gmatch("[^.]+") do t = t[part] end
        return t
    end)
    return ok and found or nil
end

local function member(object, name)
    local ok, value = pcall(function() return object[name] end)
    if ok then return value end
end

-- An object of the pool or the seeds that has the member, starting at `from`.
local function holderOf(name, from)
    for _, list in ipairs({pool, seeds}) do
        local n = #list
        for i = 0, n - 1 do
            local v = list[(from + i) % n + 1]
            if type(v) == "userdata" and member(v, name) ~= nil then return v end
        end
    end
end

-- KS_APIFUZZ_TRACE=1 names each member before its call, to find the one
-- behind a finding.
local trace = os.getenv("KS_APIFUZZ_TRACE") and function(target)
    io.stderr:write("apifuzz: ", target.class, ".", target.name, "\n")
end or function() end

local function call(target, self, args)
    trace(target)
    local C = classOf(target.class)
    if C == nil then return end
    local kind, name = target.kind, target.name
    local function run(f, ...) keep(pool, 32, pcall(f, ...)) end
    if kind == "constructor" then
        run(C, table.unpack(args, 1, args.n))
    elseif kind == "static method" then
        run(member(C, name), table.unpack(args, 1, args.n))
    elseif kind == "static field" or kind == "static property" then
        run(function() return C[name] end)
        run(function() C[name] = args[1] end)
    else
        local holder = holderOf(name, self.index)
        if holder == nil then return end
        if self.wrong then holder = self.value end
        if kind == "method" then
            local ok, f = pcall(function() return holderOf(name, 0)[name] end)
            if ok then run(f, holder, table.unpack(args, 1, args.n)) end
        elseif kind == "operator" then
            local mt = getmetatable(holderOf(name, 0) or holder)
            local f = type(mt) == "table" and rawget(mt, name)
            if f then
                run(f, holder, args[1])
                run(f, args[1], holder)
            end
        else
            run(function() return holder[name] end)
            run(function() holder[name] = args[1] end)
        end
    end
end

local function value(b)
    if b < #vocabulary then return vocabulary[b + 1]() end
    if #pool > 0 then return pool[b % #pool + 1] end
    return seeds[b % math.max(#seeds, 1) + 1]
end

-- Objects to call instance members on: what constructors without
-- arguments make and what static fields hold.
for _, target in ipairs(targets) do
    local C = classOf(target.class)
    if C ~= nil then
        if target.kind == "constructor" then keep(seeds, 512, pcall(C))
        elseif target.kind == "static field" or target.kind == "static property" then
            keep(seeds, 512, pcall(function() return C[target.name] end))
        end
    end
end

if input == nil then
    -- The sweep: every member once with no arguments and once with each
    -- value of the vocabulary in every place, on a right and a wrong object.
    for _, target in ipairs(targets) do
        call(target, {index = 0}, {n = 0})
        local places = math.max(target.arity, target.kind:find("method") and 0 or 1)
        for b = 0, (places > 0 or target.kind == "method") and #vocabulary - 1 or -1 do
            local args = {n = places}
            for i = 1, places do args[i] = value(b) end
            call(target, {index = b}, args)
            call(target, {index = b, wrong = true, value = value(b)}, args)
        end
    end
    return
end

-- A short input still makes a run of calls: its bytes are read round and
-- round, each round mixed with its count.
if #input == 0 then return end
local at = 0
local function byte()
    local b = input:byte(at % #input + 1) ~ (at // #input * 131 % 256)
    at = at + 1
    return b
end
for _ = 1, 24 do
    local target = targets[(byte() * 256 + byte()) % #targets + 1]
    local count = byte() % 6
    local choice = byte()
    local self = {index = choice, wrong = choice >= 224, value = value(choice % #vocabulary)}
    local args = {n = count}
    for i = 1, count do args[i] = value(byte()) end
    call(target, self, args)
end
