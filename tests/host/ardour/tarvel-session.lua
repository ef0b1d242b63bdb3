-- Drives Tarvel in a headless Ardour session, run by ardour7-lua with the arguments
--   create|reopen  LV2|VST3  SESSION_FOLDER  SESSION_NAME
-- "create" makes a session with one stereo track holding Tarvel Test Source, Tarvel and Tarvel
-- Test Meter (in that order), hears Tarvel at its defaults, at Width 0 and at Width 50, saves it,
-- then (LV2) lists Tarvel's presets and hears the factory preset "Mono Check"; "reopen" loads the
-- saved session and hears it again. What it finds goes to standard output as "RESULT name value"
-- lines.

io.stdout:setvbuf ("no")

local mode, format, folder, name = arg[1], arg[2], arg[3], arg[4]
local track_name = "Tarvel Track"

local function result (key, value)
	print ("RESULT " .. key .. " " .. tostring (value))
end

-- The meter's running sums: left energy, right energy, difference energy, samples.
local function meter_sums (meter)
	local shared = meter:to_insert ():plugin (0):to_luaproc ():shmem ():to_float (0):array ()
	return { shared[1], shared[2], shared[3], shared[4] }
end

-- Lets the engine run until the meter has seen `samples` more samples, for at most ten seconds.
local function wait_for_samples (meter, samples)
	local target = meter_sums (meter)[4] + samples
	for _ = 1, 1000 do
		if meter_sums (meter)[4] >= target then return true end
		ARDOUR.LuaAPI.usleep (10000)
	end
	return false
end

-- How much the channels differ, as the difference's share of the signal's energy, over 0.2 s
-- that start once 0.1 s has passed (long enough for Tarvel's 20 ms ramps to settle).
local function hear (meter, key)
	if not wait_for_samples (meter, 4800) then result (key, "timeout") return end
	local before = meter_sums (meter)
	if not wait_for_samples (meter, 9600) then result (key, "timeout") return end
	local after = meter_sums (meter)
	local signal = (after[1] - before[1]) + (after[2] - before[2])
	result (key .. "-signal", signal / (after[4] - before[4]))
	result (key, (after[3] - before[3]) / signal)
end

-- Ardour shows the parameters of JUCE's LV2 plug-ins, which are LV2 patch properties, as
-- property controls. Its Lua names neither their automation type (8, PluginPropertyAutomation)
-- nor the URI map that numbers them, so the control is found by its name among those numbers.
-- Ardour also keeps its own value for each such control: it starts at 0 whatever the plug-in's
-- default is, and is not what the plug-in holds, so the tests listen instead of reading it.
local function set_parameter (tarvel, id, index, value)
	if format == "VST3" then
		return ARDOUR.LuaAPI.set_processor_param (tarvel, index, value)
	end
	local automatable = tarvel:to_automatable ()
	for number = 1, 4096 do
		local control = automatable:automation_control (Evoral.Parameter (8, 0, number), false)
		if not control:isnil () and control:name ():sub (-(#id + 1)) == ":" .. id then
			control:set_value (value, PBD.GroupControlDisposition.NoGroup)
			return true
		end
	end
	return false
end

assert (AudioEngine:set_backend ("None (Dummy)", "", ""))

if mode == "create" then
	assert (create_session (folder, name, 48000))
	local track = Session:new_audio_track (2, 2, nil, 1, track_name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
	local source = ARDOUR.LuaAPI.new_luaproc (Session, "Tarvel Test Source")
	local tarvel = ARDOUR.LuaAPI.new_plugin (Session, "Tarvel", ARDOUR.PluginType[format], "")
	local meter = ARDOUR.LuaAPI.new_luaproc (Session, "Tarvel Test Meter")
	result ("inserted", not tarvel:isnil ())
	if tarvel:isnil () then close_session () return end
	track:add_processor_by_index (source, 0, nil, true)
	track:add_processor_by_index (tarvel, 1, nil, true)
	track:add_processor_by_index (meter, 2, nil, true)

	hear (meter, "default")
	-- For VST3, Ardour sets parameters as the plug-in's normalised values (Width 0..200 % as 0..1).
	result ("set-width-0", set_parameter (tarvel, "width", 1, 0))
	hear (meter, "width-0")
	result ("set-width-50", set_parameter (tarvel, "width", 1, format == "VST3" and 0.25 or 50))
	hear (meter, "width-50")
	result ("saved", Session:save_state ("", false, false, false, false, false) == 0)

	-- Ardour lists no presets for a VST3 plug-in with a single program.
	if format == "LV2" then
		local plugin = tarvel:to_insert ():plugin (0)
		local labels = {}
		for preset in plugin:get_info ():get_presets (false):iter () do labels[#labels + 1] = preset.label end
		result ("presets", table.concat (labels, ","))
		local mono_check = plugin:preset_by_label ("Mono Check")
		result ("loaded-mono-check", mono_check ~= nil and plugin:load_preset (mono_check))
		hear (meter, "mono-check")
	end
else
	assert (load_session (folder, name))
	local track = Session:route_by_name (track_name)
	local meter = track:nth_plugin (2)
	result ("loaded", not meter:isnil () and meter:display_name () == "Tarvel Test Meter")
	if format == "VST3" then
		result ("width-after-reopen", ARDOUR.LuaAPI.get_processor_param (track:nth_plugin (1), 1))
	end
	hear (meter, "reopened")
end

close_session ()
