-- The catalogue of the presets panel: the built-in animation presets in their four sections, and the text motion
-- items with the preset, appearance and unit each applies. Previews describe the tile's looping motion.

local catalog = {}

local function sweep(extra)
    local preview = { waveform = "sweep" }
    for key, value in pairs(extra or {}) do
        preview[key] = value
    end
    return preview
end

local function wave(waveform, extra)
    local preview = sweep(extra)
    preview.waveform = waveform
    return preview
end

local function point(x, y)
    return { x = x, y = y }
end

local function preset(id, label, preview, tags)
    return { id = id, label = label, preview = preview, tags = tags or "" }
end

catalog.sections = {
    { id = "preset.in", label = "In", presets = {
        preset("fade_in", "Fade In", sweep({ opacity = 0.35 })),
        preset("trace_path", "Trace Path", sweep({ scale = point(0.6, 0.6), opacity = 0.4 })),
        preset("slide_up", "Slide Up", sweep({ offset = point(0, 0.45) })),
        preset("pop", "Pop", wave("ping_pong", { scale = point(1.45, 1.45) })),
        preset("cartoon_bounce_in", "Cartoon Bounce In", wave("bounce", { offset = point(0, -0.65),
            scale = point(1.18, 0.82), cycles = 0.72 }), "bounce squash stretch anticipation overshoot playful"),
        preset("drop_bounce_in", "Drop & Bounce In",
            wave("bounce", { offset = point(0, -0.6), scale = point(1.1, 0.9) }),
            "drop bounce gravity squash stretch cartoon"),
        preset("elastic_in", "Elastic In", wave("elastic", { scale = point(0.4, 0.4) }),
            "spring elastic overshoot scale"),
        preset("rubber_band_in", "Rubber Band In", wave("elastic", { scale = point(1.35, 0.7) }),
            "rubber squash stretch elastic cartoon"),
        preset("whip_in", "Whip In", sweep({ offset = point(-0.6, 0), rotation = -20 }),
            "whip anticipation overshoot fast slide rotate"),
        preset("slide_down", "Slide Down", sweep({ offset = point(0, -0.45) })),
        preset("slide_left", "Slide Left", sweep({ offset = point(0.45, 0) })),
        preset("slide_right", "Slide Right", sweep({ offset = point(-0.45, 0) })),
        preset("rotate_in", "Rotate In", sweep({ rotation = -90, opacity = 0.3 })),
        preset("grow_in", "Grow In", sweep({ scale = point(0.35, 0.35) })),
        preset("shrink_in", "Shrink In", sweep({ scale = point(1.8, 1.8), opacity = 0.3 })),
        preset("spin_in", "Spin In", sweep({ rotation = -270, scale = point(0.5, 0.5) })),
        preset("twist_in", "Twist In", sweep({ rotation = -45, scale = point(0.7, 0.7) })),
        preset("move_scale_in", "Move & Scale In", sweep({ offset = point(-0.45, 0.45), scale = point(0.55, 0.55) })),
    } },
    { id = "preset.easy", label = "Easy", presets = {
        preset("show_scale_hide", "Show, Scale & Hide", wave("ping_pong", { scale = point(1.3, 1.3), opacity = 0.2 })),
        preset("fade_and_scale", "Fade & Scale", wave("ping_pong", { scale = point(0.7, 0.7), opacity = 0.15 }),
            "easy complete reveal hold exit soft"),
        preset("rise_hold_fade", "Rise, Hold & Fade", wave("ping_pong", { offset = point(0, 0.4), opacity = 0.2 }),
            "easy complete rise hold fade vertical"),
        preset("slide_hold_slide", "Slide, Hold & Slide", wave("ping_pong", { offset = point(-0.5, 0) }),
            "easy complete slide hold exit horizontal"),
        preset("pop_hold_fade", "Pop, Hold & Fade", wave("ping_pong", { scale = point(1.35, 1.35), opacity = 0.2 }),
            "easy complete pop hold fade scale"),
        preset("bounce_hold_fade", "Bounce, Hold & Fade", wave("bounce", { offset = point(0, -0.5), opacity = 0.2 }),
            "easy complete bounce hold fade cartoon"),
        preset("zoom_hold_fade", "Zoom, Hold & Fade", wave("ping_pong", { scale = point(1.8, 1.8), opacity = 0.2 }),
            "easy complete zoom hold fade cinematic"),
        preset("spin_hold_fade", "Spin, Hold & Fade", wave("ping_pong", { rotation = 180, opacity = 0.2 }),
            "easy complete spin hold fade rotate"),
        preset("drift_hold_fade", "Drift, Hold & Fade", wave("ping_pong", { offset = point(-0.3, 0.3), opacity = 0.2 }),
            "easy complete drift hold fade soft diagonal"),
        preset("pulse_hold_fade", "Pulse, Hold & Fade", wave("sine", { scale = point(1.2, 1.2), cycles = 2 }),
            "easy complete pulse hold fade emphasis"),
        preset("swing_hold_fade", "Swing, Hold & Fade", wave("sine", { rotation = 20, cycles = 2 }),
            "easy complete swing hold fade follow through"),
        preset("tada_hold_fade", "Tada, Hold & Fade", wave("sine", { rotation = 10, scale = point(1.15, 1.15),
            cycles = 3 }), "easy complete tada celebrate hold fade"),
    } },
    { id = "preset.effects", label = "Effects", presets = {
        preset("pulse", "Pulse", wave("sine", { scale = point(1.2, 1.2), cycles = 2 })),
        preset("shake", "Shake", wave("sine", { offset = point(0.35, 0), cycles = 4 })),
        preset("wobble", "Wobble", wave("sine", { rotation = 15, cycles = 3 })),
        preset("breathe", "Breathe", wave("sine", { scale = point(1.1, 1.1), cycles = 1 })),
        preset("cartoon_bounce", "Cartoon Bounce", wave("bounce", { offset = point(0, -0.5), scale = point(1.15, 0.85),
            cycles = 2 }), "bounce squash stretch gravity playful loop"),
        preset("squash_stretch", "Squash & Stretch", wave("sine", { scale = point(1.3, 0.75), cycles = 2 }),
            "squash stretch volume cartoon loop"),
        preset("jelly", "Jelly", wave("elastic", { scale = point(1.25, 0.8), cycles = 2 }),
            "jelly elastic wobble squash stretch loop"),
        preset("swing", "Swing", wave("sine", { rotation = 25, cycles = 2 }),
            "swing follow through pendulum rotation loop"),
        preset("float", "Float", wave("sine", { offset = point(0, 0.2), cycles = 1 }),
            "float hover gentle ambient loop"),
        preset("heartbeat", "Heartbeat", wave("ping_pong", { scale = point(1.3, 1.3), cycles = 4 }),
            "heartbeat pulse emphasis scale loop"),
        preset("tada", "Tada", wave("sine", { rotation = 12, scale = point(1.2, 1.2), cycles = 3 }),
            "tada celebrate emphasis scale rotate playful"),
    } },
    { id = "preset.out", label = "Out", presets = {
        preset("fade_out", "Fade Out", sweep({ opacity = 0.1 })),
        preset("cartoon_bounce_out", "Cartoon Bounce Out", wave("bounce", { offset = point(0, 0.6), opacity = 0.15 }),
            "bounce anticipation squash stretch exit cartoon"),
        preset("drop_out", "Drop Out", sweep({ offset = point(0, 0.7), opacity = 0.15 }),
            "drop gravity anticipation exit"),
        preset("elastic_out", "Elastic Out", wave("elastic", { scale = point(0.3, 0.3), opacity = 0.1 }),
            "elastic spring overshoot scale exit"),
        preset("whip_out", "Whip Out", sweep({ offset = point(0.7, 0), rotation = 20, opacity = 0.2 }),
            "whip anticipation fast slide rotate exit"),
        preset("slide_out_up", "Slide Out Up", sweep({ offset = point(0, -0.5), opacity = 0.2 })),
        preset("slide_out_down", "Slide Out Down", sweep({ offset = point(0, 0.5), opacity = 0.2 })),
        preset("slide_out_left", "Slide Out Left", sweep({ offset = point(-0.5, 0), opacity = 0.2 })),
        preset("slide_out_right", "Slide Out Right", sweep({ offset = point(0.5, 0), opacity = 0.2 })),
        preset("grow_out", "Grow Out", sweep({ scale = point(1.8, 1.8), opacity = 0.1 })),
        preset("shrink_out", "Shrink Out", sweep({ scale = point(0.3, 0.3), opacity = 0.1 })),
        preset("spin_out", "Spin Out", sweep({ rotation = 180 })),
        preset("twist_out", "Twist Out", sweep({ rotation = 45, scale = point(0.6, 0.6), opacity = 0.15 })),
        preset("move_scale_out", "Move & Scale Out", sweep({ offset = point(0.45, -0.45), scale = point(0.55, 0.55),
            opacity = 0.2 })),
    } },
}

local function text_item(id, label, applies, appearance, target, tags, preview)
    preview = preview or sweep({ opacity = 0.3 })
    preview.subject = "text"
    return { id = id, label = label, applies = applies, appearance = appearance, target = target, tags = tags or "",
        preview = preview }
end

local function layer(id, label, tags, preview)
    return text_item(id, label, nil, nil, "layer", tags, preview)
end

local function letters(id, label, tags, preview)
    return text_item(id, label, nil, nil, "grapheme", tags, preview)
end

catalog.text_motion = {
    text_item("type_on", "Type On", "type_on", nil, "grapheme", "letters graphemes reveal typing",
        sweep({ opacity = 0.1 })),
    text_item("letter_fade", "Letter Fade", "type_on", "fade_in", "grapheme", "letters graphemes soft fade reveal"),
    text_item("letter_focus", "Letter Focus", "type_on", "blur", "grapheme", "letters graphemes focus blur reveal"),
    text_item("dreamy_type", "Dreamy Type", "type_on", "fade_in_blur", "grapheme",
        "letters graphemes fade blur dreamy reveal"),
    text_item("letter_cascade", "Letter Cascade", "type_on", "top_to_bottom", "grapheme",
        "letters graphemes cascade top down reveal", sweep({ offset = point(0, -0.3) })),
    text_item("letter_rise", "Letter Rise", "type_on", "bottom_to_top", "grapheme",
        "letters graphemes rise bottom up reveal", sweep({ offset = point(0, 0.3) })),
    text_item("letter_slide", "Letter Slide", "type_on", "from_side", "grapheme", "letters graphemes side slide reveal",
        sweep({ offset = point(-0.3, 0) })),
    text_item("line_reveal", "Line Reveal", nil, nil, "line", nil, sweep({ offset = point(0, 0.25) })),
    text_item("word_rise", "Word Rise", nil, nil, "word", nil, sweep({ offset = point(0, 0.3), opacity = 0.2 })),
    letters("letter_wave", "Letter Wave", nil, wave("sine", { offset = point(0, 0.15), cycles = 2 })),
    letters("tracking_expand", "Tracking Expand", nil, sweep({ scale = point(1.4, 1) })),
    letters("tracking_contract", "Tracking Contract", nil, sweep({ scale = point(0.7, 1) })),
    layer("coordinated_in_out", "In, Hold & Out", nil, wave("ping_pong", { opacity = 0.15 })),
    layer("blur_reveal", "Blur Reveal", nil, sweep({ opacity = 0.25 })),
    layer("kinetic_pop", "Kinetic Pop", "kinetic pop overshoot squash stretch typography",
        wave("ping_pong", { scale = point(1.35, 1.35) })),
    layer("cartoon_slam", "Cartoon Slam", "cartoon slam impact bounce squash stretch",
        wave("bounce", { offset = point(0, -0.5), scale = point(1.2, 0.8) })),
    layer("elastic_stretch", "Elastic Stretch", "elastic rubber stretch squash typography",
        wave("elastic", { scale = point(1.4, 0.8) })),
    layer("text_swing", "Text Swing", "swing pendulum follow through loop typography",
        wave("sine", { rotation = 15, cycles = 2 })),
    layer("neon_flicker", "Neon Flicker", "neon flicker blink opacity light loop",
        wave("ping_pong", { opacity = 0.2, cycles = 4 })),
    layer("blur_slide", "Blur Slide", "blur slide focus cinematic reveal", sweep({ offset = point(-0.35, 0),
        opacity = 0.3 })),
    layer("drift_in", "Drift In", "drift float soft rise rotate reveal", sweep({ offset = point(0, 0.3),
        rotation = -8 })),
    layer("zoom_blur", "Zoom Blur", "zoom blur focus scale cinematic reveal", sweep({ scale = point(1.6, 1.6),
        opacity = 0.2 })),
    layer("word_punch", "Word Punch", "word punch impact emphasis overshoot", wave("ping_pong", { scale = point(1.3,
        1.3) })),
    letters("letter_bounce", "Letter Bounce", "letter bounce stagger squash reveal",
        wave("bounce", { offset = point(0, -0.4) })),
    letters("wave_reveal", "Wave Reveal", "letter wave reveal stagger", wave("sine", { offset = point(0, 0.2) })),
    layer("roll_in", "Roll In", "roll rotate side entrance", sweep({ offset = point(-0.4, 0), rotation = -180 })),
    layer("flip_up", "Flip Up", "3d flip hinge upward entrance", sweep({ scale = point(1, 0.3) })),
    layer("flip_down", "Flip Down", "3d flip hinge downward entrance", sweep({ scale = point(1, 0.3) })),
    layer("spring_tracking", "Spring Tracking", "tracking spacing spring elastic", wave("elastic",
        { scale = point(1.3, 1) })),
    layer("vertical_stretch", "Vertical Stretch", "vertical tall stretch typography", sweep({ scale = point(1, 1.6) })),
    layer("horizontal_stretch", "Horizontal Stretch", "horizontal wide stretch typography",
        sweep({ scale = point(1.6, 1) })),
    letters("random_scatter", "Random Scatter", "random deterministic scatter assemble letters",
        sweep({ offset = point(0.4, -0.3), opacity = 0.2 })),
    letters("domino", "Domino", "domino letters stagger fall reveal", sweep({ rotation = -60 })),
    layer("stamp", "Stamp", "stamp hard impact scale emphasis", sweep({ scale = point(1.9, 1.9) })),
    layer("overshoot_slide", "Overshoot Slide", "slide overshoot settle spring",
        wave("elastic", { offset = point(-0.4, 0) })),
    letters("arc_entrance", "Arc Entrance", "arc curved path letters reveal", sweep({ offset = point(-0.3, -0.3) })),
    letters("spiral_entrance", "Spiral Entrance", "spiral orbit letters assemble", sweep({ rotation = -180,
        scale = point(0.4, 0.4) })),
    letters("magnetic_assemble", "Magnetic Assemble", "magnetic pull assemble letters sides",
        sweep({ offset = point(0.4, 0) })),
    layer("breathing_text", "Breathing Text", "breathe slow scale tracking loop", wave("sine", { scale = point(1.1,
        1.1) })),
    layer("floating_letters", "Floating Letters", "float hover letters loop", wave("sine", { offset = point(0, 0.15),
        cycles = 2 })),
    layer("letter_wiggle", "Letter Wiggle", "wiggle letters rotation loop", wave("sine", { rotation = 10,
        cycles = 3 })),
    layer("liquid_wave", "Liquid Wave", "liquid wave squash stretch loop", wave("sine", { scale = point(1.15, 0.9),
        cycles = 2 })),
    layer("glitch", "Glitch", "glitch digital jitter opacity loop", wave("ping_pong", { offset = point(0.38, 0),
        opacity = 0.35, cycles = 3.5 })),
    layer("neon_pulse", "Neon Pulse", "neon pulse light glow loop", wave("sine", { opacity = 0.4, cycles = 2 })),
    layer("shimmer_sweep", "Shimmer Sweep", "shimmer highlight shine sweep loop", wave("sine", { opacity = 0.6 })),
    layer("chromatic_shift", "Chromatic Shift", "chromatic rgb color shift loop", wave("sine", { offset = point(0.1, 0),
        cycles = 3 })),
    layer("electric_jitter", "Electric Jitter", "electric jitter shake irregular loop",
        wave("sine", { offset = point(0.15, 0.1), cycles = 6 })),
    layer("karaoke_highlight", "Karaoke Highlight", "karaoke highlight words color loop", wave("sine",
        { opacity = 0.5 })),
    layer("gradient_flow", "Gradient Flow", "gradient color flow animated loop", wave("sine", { opacity = 0.6 })),
    layer("outline_pulse", "Outline Pulse", "outline stroke width pulse loop", wave("sine", { scale = point(1.08, 1.08),
        cycles = 2 })),
    letters("letter_dissolve", "Letter Dissolve", "letters dissolve blur fade exit", sweep({ opacity = 0.05 })),
    letters("scatter_out", "Scatter Out", "letters scatter disperse exit", sweep({ offset = point(0.4, 0.4),
        opacity = 0.1 })),
    letters("fall_apart", "Fall Apart", "letters fall gravity exit", sweep({ offset = point(0, 0.6), opacity = 0.1 })),
    layer("whip_away", "Whip Away", "whip fast slide exit", sweep({ offset = point(0.7, 0), opacity = 0.15 })),
    layer("collapse_tracking", "Collapse Tracking", "tracking collapse contract exit", sweep({ scale = point(0.4, 1),
        opacity = 0.15 })),
    layer("shrink_to_point", "Shrink to Point", "shrink point center exit", sweep({ scale = point(0.25, 0.25),
        opacity = 0.1 })),
    letters("reverse_type_off", "Reverse Type-Off", "reverse type off letters exit", sweep({ opacity = 0.05 })),
    letters("smoke_out", "Smoke Out", "smoke blur rise fade letters exit", sweep({ offset = point(0, -0.4),
        opacity = 0.1 })),
    letters("explode_out", "Explode Out", "explode letters outward scatter exit", sweep({ scale = point(1.9, 1.9),
        opacity = 0.1 })),
    layer("page_turn_out", "Page Turn Out", "3d page turn flip exit", sweep({ scale = point(0.25, 1), opacity = 0.2 })),
}

-- The single-property clips of "Build Your Own", with the icon of each.
catalog.custom = {
    { "position_x", "Move X", "arrow_right" }, { "position_y", "Move Y", "arrow_down" },
    { "scale", "Scale", "selection" }, { "rotation", "Rotate", "repeat" }, { "opacity", "Opacity", "eye" },
    { "width", "Width", "arrows_out" }, { "height", "Height", "arrows_out" },
    { "letter_spacing", "Letter Spacing", "text_t" }, { "line_height", "Line Height", "rows" },
    { "fill_color", "Fill Color", "sparkles" }, { "stroke_color", "Stroke Color", "pen" },
    { "stroke_width", "Stroke Width", "sliders" }, { "stroke_reveal", "Trace Path", "path" },
    { "corner_radius", "Corner Radius", "rectangle" },
}

return catalog
