std = "lua54"
max_line_length = 120
self = false
-- The sandbox opens none of these.
not_globals = { "coroutine", "debug", "io", "os" }
