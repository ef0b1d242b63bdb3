-- Measures plug-ins inside one headless Ardour session (run by ardour-bench.sh through
-- ardour7-lua), with the arguments
--   SESSION_FOLDER INSTANCES SECONDS TYPE|ID|LABEL...
-- For each plug-in it adds INSTANCES stereo tracks, each with Ardour's "ACE Noise" processor
-- ahead of one instance, lets the engine run for SECONDS, and prints one line a plug-in:
--   RESULT|LABEL|<average µs per process cycle>|<frames per cycle>|<resident kB per instance>
-- or "RESULT|LABEL|missing" when Ardour cannot find it.

io.stdout:setvbuf ("no")

local folder, instances, seconds = arg[1], tonumber (arg[2]), tonumber (arg[3])
local frames_per_cycle = 1024

local function resident_kb ()
	collectgarbage ()
	for line in io.lines ("/proc/self/status") do
		local kb = line:match ("^VmRSS:%s+(%d+)")
		if kb then return tonumber (kb) end
	end
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_buffer_size (frames_per_cycle)
assert (create_session (folder, "bench", 48000))

local measured = {}

for i = 4, #arg do
	local kind, id, label = arg[i]:match ("^([^|]+)|([^|]+)|(.+)$")
	local tracks = Session:new_audio_track (2, 2, nil, instances, label, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	for track in tracks:iter () do
		track:add_processor_by_index (ARDOUR.LuaAPI.new_luaproc (Session, "ACE Noise"), 0, nil, true)
	end

	-- The first instance also loads the plug-in's library; memory is counted from the second.
	local inserts, first_kb = {}, nil
	for track in tracks:iter () do
		if #inserts == 1 then first_kb = resident_kb () end
		local plugin = ARDOUR.LuaAPI.new_plugin (Session, id, ARDOUR.PluginType[kind], "")
		if plugin:isnil () then break end
		track:add_processor_by_index (plugin, 1, nil, true)
		inserts[#inserts + 1] = plugin
	end

	if #inserts < instances then
		print ("RESULT|" .. label .. "|missing")
	else
		measured[#measured + 1] = { label = label, inserts = inserts, kb = (resident_kb () - first_kb) / (instances - 1) }
	end
end

-- Two seconds to settle (first cycles, page faults), then the statistics start afresh.
ARDOUR.LuaAPI.usleep (2000000)
for _, plugin in ipairs (measured) do
	for _, insert in ipairs (plugin.inserts) do insert:to_insert ():clear_stats () end
end
ARDOUR.LuaAPI.usleep (math.floor (seconds * 1000000))

-- Ardour's own per-plug-in statistics: the time each instance's run took, per process cycle.
for _, plugin in ipairs (measured) do
	local sum = 0
	for _, insert in ipairs (plugin.inserts) do
		local _, stats = insert:to_insert ():get_stats (0, 0, 0, 0)
		sum = sum + stats[3]
	end
	print (string.format ("RESULT|%s|%.3f|%d|%.1f", plugin.label, sum / #plugin.inserts, frames_per_cycle, plugin.kb))
end

close_session ()
