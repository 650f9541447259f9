-- Intents on whole documents: opening, saving, importing, templates, generation and export.

local intent = {}

function intent.open_document()
    return { type = "open_document" }
end

function intent.open_recent_document(recent)
    return { type = "open_recent_document", recent = recent }
end

function intent.instantiate_showcase_project(showcase)
    return { type = "instantiate_showcase_project", showcase = showcase }
end

function intent.save_document()
    return { type = "save_document" }
end

function intent.save_document_as()
    return { type = "save_document_as" }
end

function intent.export_review_package()
    return { type = "export_review_package" }
end

function intent.import_image()
    return { type = "import_image" }
end

function intent.import_mesh_3d()
    return { type = "import_mesh_3d" }
end

function intent.import_media()
    return { type = "import_media" }
end

function intent.import_font()
    return { type = "import_font" }
end

function intent.import_svg()
    return { type = "import_svg" }
end

function intent.import_figma_bundle()
    return { type = "import_figma_bundle" }
end

function intent.load_font_catalog()
    return { type = "load_font_catalog" }
end

function intent.download_font(font, weight, style)
    return {
        type = "download_font",
        id = font.id,
        family = font.family,
        subset = font.subset,
        weight = weight,
        style = style,
    }
end

function intent.instantiate_template(template)
    return { type = "instantiate_template", template = template }
end

function intent.instantiate_template_with_replacements(template, replacements)
    return { type = "instantiate_template_with_replacements", template = template, replacements = replacements }
end

function intent.generate_project(settings)
    return {
        type = "generate_project",
        prompt = settings.prompt,
        name = settings.name,
        width = settings.width,
        height = settings.height,
        duration_seconds = settings.duration_seconds,
        frames_per_second = settings.frames_per_second,
        seed = settings.seed,
    }
end

function intent.start_export(settings)
    return {
        type = "start_export",
        format = settings.format,
        width = settings.width,
        height = settings.height,
        fps = settings.fps,
        start_seconds = settings.start_seconds,
        end_seconds = settings.end_seconds,
        loop_playback = settings.loop_playback == true,
        ray_tracing = settings.ray_tracing == true,
        ray_samples = settings.ray_samples,
        ray_bounces = settings.ray_bounces,
        ray_denoise = settings.ray_denoise ~= false,
    }
end

function intent.cancel_export()
    return { type = "cancel_export" }
end

return intent
