-- Intents of the timeline's transport.

local intent = {}

function intent.set_playhead(seconds)
    return { type = "set_playhead", seconds = seconds }
end

function intent.toggle_playback()
    return { type = "toggle_playback" }
end

function intent.set_playback_rate(rate)
    return { type = "set_playback_rate", rate = rate }
end

function intent.set_looping(enabled)
    return { type = "set_looping", enabled = enabled == true }
end

function intent.set_timeline_duration(project, duration_seconds)
    return { type = "set_timeline_duration", project = project, duration_seconds = duration_seconds }
end

return intent
