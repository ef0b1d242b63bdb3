ardour {
	["type"]    = "dsp",
	name        = "Tarvel Test Source",
	category    = "Utility",
	license     = "MIT",
	author      = "Korvane Audio",
	description = [[Replaces a stereo track's input with two unrelated tones, so that the channels differ.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

local phase = 0

function dsp_run (ins, outs, n_samples)
	local left = outs[1]:array ()
	local right = outs[2]:array ()
	for i = 1, n_samples do
		left[i] = 0.5 * math.sin (phase * 0.0575)
		right[i] = 0.4 * math.sin (phase * 0.1309 + 1.0)
		phase = phase + 1
	end
end
