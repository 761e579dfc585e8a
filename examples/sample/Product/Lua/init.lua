-- Init — the sample game's entry script, required once the hot-update
-- script has entered the game.
print("Init: the sample game starts")
