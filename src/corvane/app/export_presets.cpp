#include "corvane/app/export_presets.hpp"

namespace corvane::shell {

std::vector<editor::snapshot::ExportPreset> built_in_export_presets() {
    constexpr std::nullopt_t any = std::nullopt;
    return {
        {"social-full-hd", "16:9 Full HD", "social", 1920, 1080, 30, any, false, false},
        {"social-hd", "16:9 HD", "social", 1280, 720, 30, any, false, false},
        {"social-square", "Square 1080", "social", 1080, 1080, 30, any, false, true},
        {"social-portrait-4x5", "Portrait 4:5", "social", 1080, 1350, 30, any, false, false},
        {"social-story-9x16", "Story 9:16", "social", 1080, 1920, 30, any, false, false},
        {"social-landscape", "Social Landscape", "social", 1200, 628, 30, any, false, false},
        {"social-vertical-short", "Vertical Short 60", "social", 1080, 1920, 60, 15, false, false},
        {"product-hero", "Product Hero", "product", 1600, 900, 30, 6, true, true},
        {"product-card", "Product Card 4:3", "product", 1200, 900, 30, 6, true, true},
        {"product-square", "Product Square", "product", 1024, 1024, 30, 4, true, true},
        {"product-banner", "Product Banner 2:1", "product", 1200, 600, 30, 6, true, true},
        {"demo-uhd-4k", "4K UHD", "demo", 3840, 2160, 60, any, false, true},
        {"demo-full-hd", "Demo Full HD 60", "demo", 1920, 1080, 60, any, false, true},
        {"demo-desktop", "Desktop Demo", "demo", 1440, 900, 60, any, false, true},
        {"demo-web", "Web Demo", "demo", 1280, 800, 60, any, false, true},
        {"demo-mobile", "Mobile Demo", "demo", 1170, 2532, 60, any, false, true},
        {"demo-compact", "Compact Demo", "demo", 1280, 720, 60, 10, false, true},
    };
}

} // namespace corvane::shell
