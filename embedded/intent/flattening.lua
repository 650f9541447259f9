-- How constructors flatten the tables they are given into the fields of an intent. Each adds to `message` and
-- returns it.

local flattening = {}

-- A colour { r, g, b, a } as four fields, each named `prefix` and its channel.
function flattening.colour(message, prefix, color)
    message[prefix .. "r"] = color.r
    message[prefix .. "g"] = color.g
    message[prefix .. "b"] = color.b
    message[prefix .. "a"] = color.a
    return message
end

-- A stagger over the selection, nil or { seconds, reverse, distribute }; nil staggers nothing.
function flattening.stagger(message, stagger)
    stagger = stagger or {}
    message.stagger_seconds = stagger.seconds or 0
    message.reverse = stagger.reverse == true
    message.distribute = stagger.distribute == true
    return message
end

return flattening
