-- The selected keyframes as entries sorted by time, then by key, with the clip each belongs to.

local model = require("toolbar.timeline.model")

local selection = {}

function selection.entries(context)
    local entries = {}
    for key in pairs(model.selected.keyframes) do
        local animation, track, keyframe = key:match("^(.-)|(.-)|(.*)$")
        local clip = context.clips_by_handle[animation]
        for _, candidate in ipairs(clip ~= nil and clip.tracks or {}) do
            if candidate.track == track then
                for _, entry in ipairs(candidate.keyframes or {}) do
                    if entry.keyframe == keyframe then
                        entries[#entries + 1] = { key = key, animation = animation, track = track,
                            keyframe = keyframe, time = model.number(entry.time_seconds, 0), clip = clip }
                    end
                end
            end
        end
    end
    table.sort(entries, function(a, b)
        if a.time ~= b.time then
            return a.time < b.time
        end
        return a.key < b.key
    end)
    return entries
end

return selection
