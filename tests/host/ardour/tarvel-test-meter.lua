ardour {
	["type"]    = "dsp",
	name        = "Tarvel Test Meter",
	category    = "Utility",
	license     = "MIT",
	author      = "Korvane Audio",
	description = [[Passes a stereo signal through and sums, from the start, the energy of the left channel, the right channel and their difference, and the samples seen.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

local sums = { 0, 0, 0, 0 }

function dsp_init (rate)
	self:shmem ():allocate (4)
	self:shmem ():clear ()
end

-- Sums in double precision here; the script reading them gets single-precision copies.
function dsp_run (ins, outs, n_samples)
	local left = ins[1]:array ()
	local right = ins[2]:array ()
	for i = 1, n_samples do
		local difference = left[i] - right[i]
		sums[1] = sums[1] + left[i] * left[i]
		sums[2] = sums[2] + right[i] * right[i]
		sums[3] = sums[3] + difference * difference
	end
	sums[4] = sums[4] + n_samples
	for c = 1, 2 do
		if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end
	end
	local shared = self:shmem ():to_float (0):array ()
	for i = 1, 4 do shared[i] = sums[i] end
end
