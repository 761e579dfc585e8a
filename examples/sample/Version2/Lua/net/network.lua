-- Net/Network — the sample game's connection: it logs in once connected
-- and hands every answer of the server to the start window.
local ByteBuffer = KSFramework.ByteBuffer

local Network = { player = "demo", nextRequest = 1 }

-- Sends `name` with a string payload; answers come back by request id.
function Network:Send(name, text)
    local payload = ByteBuffer()
    payload:WriteString(text)
    KSFramework.NetworkManager.Instance:SendMessage(payload:ToBytes(), name, self.nextRequest)
    self.nextRequest = self.nextRequest + 1
end

function Network:OnConnect()
    print("Network: connected; logging in as " .. self.player)
    self:Send("login", self.player)
end

function Network:OnDisconnect()
    print("Network: disconnected")
end

function Network:OnSocket(packetId, name, reqId, data)
    local text = ByteBuffer(data):ReadString()
    print(string.format("Network: answer %d to request %d: %s \"%s\"", packetId, reqId, name, text))
    if name == "login" then
        StartWindow:LoggedIn(text)
    elseif name == "start" then
        StartWindow:Started()
    end
end

return Network
