#include "command.hpp"
#include "headline.hpp"
#include "three_d_scene.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_showcase/showcase.hpp"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

// Writes the scenes that `render` is measured with: moving, turning, translucent stars, one in ten turning where it
// stands (with the same scene as Lottie for the outside player), a glowing headline over blurred circles on a
// gradient, a long text over a square, and the 3D scene of `render --three-d`; and any showcase piece as a document of
// its own.

namespace corvane::bench {
namespace {

using namespace document;

constexpr float scene_width = 1920;
constexpr float scene_height = 1080;
constexpr double duration = 2;
constexpr double fps = 60;

/// The same numbers on every run.
class Dice {
public:
    double next(double low, double high) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_ = 12345;
};

struct Ids {
    std::uint64_t next = 1;
    Uuid take() { return Uuid{0x1234, next++}.with_version(4); }
};

PropertyTrack track(Ids& ids, PropertyKind kind, float from, float to) {
    return {TrackID{ids.take()},
            kind,
            TrackBlend::Replace,
            {{KeyframeID{ids.take()}, 0, from, LinearEasing{}}, {KeyframeID{ids.take()}, 1, to, LinearEasing{}}}};
}

EntityID add_entity(Project& project, Ids& ids, Entity entity) {
    const EntityID id{ids.take()};
    project.entities.insert(id, std::move(entity));
    project.hierarchy.push_back(id);
    return id;
}

void add_clip(Project& project, Ids& ids, EntityID target, std::vector<PropertyTrack> tracks) {
    AnimationClip clip{.name = "motion", .target = target, .duration_seconds = duration, .tracks = std::move(tracks)};
    project.timeline.edit().clips.insert(ClipID{ids.take()}, std::move(clip));
}

Project empty_project() {
    Project project = new_project("bench", Frame{{0, 0}, {scene_width, scene_height}});
    project.timeline.edit().settings = {duration, fps, TimelinePlayback::Loop};
    return project;
}

struct Star {
    double x0, y0, x1, y1, radius, turn;
    Color color;
    /// Turns where it stands: the layers a user can drag and see move, since an animated position holds the picture.
    bool still = false;
};

/// One star in this many turns without travelling.
constexpr int still_star_every = 10;

std::string lottie_star(const Star& star, int index) {
    const auto channel = [](float value) { return fmt::format("{:.4f}", value); };
    return fmt::format(
        R"({{"ty":4,"ind":{},"ip":0,"op":{},"st":0,"ks":{{"o":{{"a":0,"k":100}},)"
        R"("r":{{"a":1,"k":[{{"t":0,"s":[0],"i":{{"x":[1],"y":[1]}},"o":{{"x":[0],"y":[0]}}}},{{"t":{},"s":[{:.3f}]}}]}},)"
        R"("p":{{"a":1,"k":[{{"t":0,"s":[{:.2f},{:.2f},0],"i":{{"x":1,"y":1}},"o":{{"x":0,"y":0}}}},)"
        R"({{"t":{},"s":[{:.2f},{:.2f},0]}}]}},"a":{{"a":0,"k":[0,0,0]}},"s":{{"a":0,"k":[100,100,100]}}}},)"
        R"("shapes":[{{"ty":"gr","it":[{{"ty":"sr","sy":1,"d":1,"pt":{{"a":0,"k":5}},"p":{{"a":0,"k":[0,0]}},)"
        R"("r":{{"a":0,"k":0}},"or":{{"a":0,"k":{:.2f}}},"ir":{{"a":0,"k":{:.2f}}},"os":{{"a":0,"k":0}},)"
        R"("is":{{"a":0,"k":0}}}},{{"ty":"fl","c":{{"a":0,"k":[{},{},{},1]}},"o":{{"a":0,"k":{:.1f}}},"r":1}},)"
        R"({{"ty":"tr","p":{{"a":0,"k":[0,0]}},"a":{{"a":0,"k":[0,0]}},"s":{{"a":0,"k":[100,100]}},)"
        R"("r":{{"a":0,"k":0}},"o":{{"a":0,"k":100}}}}]}}]}})",
        index + 1, duration * fps, duration * fps, star.turn * 180 / std::numbers::pi, star.x0, star.y0, duration * fps,
        star.x1, star.y1, star.radius, star.radius * 0.45, channel(star.color.r), channel(star.color.g),
        channel(star.color.b), star.color.a * 100);
}

std::pair<Project, std::string> stars(int count) {
    Project project = empty_project();
    project.background_color = {0.06f, 0.07f, 0.12f, 1};
    Ids ids;
    Dice dice;
    std::string layers;
    for (int index = 0; index < count; ++index) {
        Star star{dice.next(0, scene_width),
                  dice.next(0, scene_height),
                  dice.next(0, scene_width),
                  dice.next(0, scene_height),
                  dice.next(20, 100),
                  dice.next(-2, 2) * std::numbers::pi,
                  Color{float(dice.next(0.3, 1)), float(dice.next(0.3, 1)), float(dice.next(0.3, 1)),
                        float(dice.next(0.3, 0.7))}};
        if (index % still_star_every == still_star_every - 1) {
            star.still = true;
            star.x1 = star.x0;
            star.y1 = star.y0;
        }
        const float outer = static_cast<float>(star.radius);
        Entity entity = new_shape_entity(
            {StarGeometry{{0, 0}, outer, outer * 0.45f, 5, 0}, WireFill{star.color, SolidPaint{}}, {}});
        entity.transform.position = {float(star.x0), float(star.y0)};
        const EntityID id = add_entity(project, ids, std::move(entity));
        std::vector<PropertyTrack> tracks;
        if (!star.still) {
            tracks.push_back(track(ids, PropertyKind::PositionX, float(star.x0), float(star.x1)));
            tracks.push_back(track(ids, PropertyKind::PositionY, float(star.y0), float(star.y1)));
        }
        tracks.push_back(track(ids, PropertyKind::Rotation, 0, float(star.turn)));
        add_clip(project, ids, id, std::move(tracks));
        // Lottie draws its first layer on top.
        layers = lottie_star(star, index) + (layers.empty() ? "" : ",") + layers;
    }
    const std::string lottie = fmt::format(R"({{"v":"5.7.0","fr":{},"ip":0,"op":{},"w":{},"h":{},"layers":[{}]}})", fps,
                                           duration * fps, scene_width, scene_height, layers);
    return {std::move(project), lottie};
}

Project headline() {
    Project project = empty_project();
    project.background_color = {1, 1, 1, 1};
    project.background_paint =
        LinearGradient{{0, 0}, {scene_width, scene_height}, {{0, {0.1f, 0.1f, 0.3f, 1}}, {1, {0.5f, 0.1f, 0.4f, 1}}}};
    Ids ids;
    Dice dice;
    for (int index = 0; index < 12; ++index) {
        const float size = float(dice.next(120, 320));
        Entity circle = new_shape_entity(
            {EllipseGeometry{{size, size}},
             WireFill{{float(dice.next(0.4, 1)), float(dice.next(0.3, 0.9)), float(dice.next(0.5, 1)), 0.8f},
                      SolidPaint{}},
             {}});
        circle.transform.position = {float(dice.next(0, scene_width - size)), float(dice.next(0, scene_height - size))};
        circle.effects.push_back({EffectID{ids.take()}, LayerBlurEffect{float(dice.next(20, 60))}});
        const float x = circle.transform.position.x;
        const EntityID id = add_entity(project, ids, std::move(circle));
        add_clip(project, ids, id, {track(ids, PropertyKind::PositionX, x, x + float(dice.next(-80, 80)))});
    }
    Entity text = glowing_headline_text();
    text.effects.push_back({EffectID{ids.take()}, GlowEffect{24, 2, {1, 0.4f, 0.9f, 1}}});
    add_entity(project, ids, std::move(text));
    return project;
}

/// Of the breaks between words of the long text, the share that end a paragraph.
constexpr double paragraph_share = 0.05;

/// A text of `characters` characters of words as wide as the frame and as tall as they make it, under a square to
/// drag: what a file may hold, for the editor's frames with such a text open.
Project long_text(int characters) {
    Project project = empty_project();
    project.background_color = {0.96f, 0.95f, 0.92f, 1};
    Ids ids;
    Dice dice;
    TextEntity text;
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    while (text.content.size() < static_cast<std::size_t>(characters)) {
        if (!text.content.empty()) text.content += dice.next(0, 1) < paragraph_share ? '\n' : ' ';
        const int length = static_cast<int>(dice.next(1, 10));
        for (int letter = 0; letter < length; ++letter)
            text.content += letters[static_cast<std::size_t>(dice.next(0, letters.size()))];
    }
    text.content.resize(static_cast<std::size_t>(characters));
    text.style.font_size = 24;
    text.style.line_height = 30;
    text.style.fill = {0.1f, 0.1f, 0.15f, 1};
    text.sizing = TextSizing::AutoHeight;
    text.display_size = {scene_width - 80, scene_height - 80};
    Entity entity = new_text_entity(std::move(text));
    entity.transform.position = {40, 40};
    add_entity(project, ids, std::move(entity));
    Entity square =
        new_shape_entity({RectangleGeometry{{240, 240}}, WireFill{{0.9f, 0.3f, 0.2f, 1}, SolidPaint{}}, {}});
    square.transform.position = {scene_width / 2 - 120, scene_height / 2 - 120};
    add_entity(project, ids, std::move(square));
    return project;
}

Result<void> write_text(const std::string& path, std::string_view text) {
    if (write_file_atomically(path, bytes_of(text))) return {};
    return fail(fmt::format("cannot write '{}'", path));
}

Result<std::string> scene(const Arguments& arguments) {
    const std::string kind = CORVANE_TRY(arguments.positional(0));
    const std::string out = CORVANE_TRY(arguments.positional(1));
    const int count = static_cast<int>(CORVANE_TRY(arguments.number("--count", 1000)));
    Project project;
    if (kind == "stars") {
        auto [drawn, lottie] = stars(count);
        project = std::move(drawn);
        CORVANE_TRY(write_text(out + ".json", lottie));
    } else if (kind == "headline") {
        project = headline();
    } else if (kind == "long_text") {
        project = long_text(count);
    } else if (kind == "three_d") {
        project = three_d_bench_scene();
    } else if (kind == "showcase") {
        const std::string slug = arguments.option("--piece").value_or("aurora-headline");
        const std::vector<showcase::Piece> pieces = showcase::showcase_pieces();
        const auto piece = std::ranges::find(pieces, slug, &showcase::Piece::slug);
        if (piece == pieces.end()) return fail(fmt::format("no showcase piece '{}'", slug));
        project = showcase::build_piece(*piece);
    } else {
        return fail(fmt::format("unknown scene '{}'", kind));
    }
    DocumentFile file;
    file.scene.projects.insert(ProjectID{Uuid{0x99, 1}.with_version(4)}, std::move(project));
    const auto json = write_document_file_json(file);
    if (!json) return fail(std::string("the scene has a number that is not finite"));
    CORVANE_TRY(write_text(out + ".lumenfold", *json));
    return fmt::format(R"({{"entities":{}}})", file.scene.projects.entry_at(0).second.entities.size());
}

const Command command("scene", "stars|headline|long_text|three_d|showcase OUT [--count N] [--piece SLUG]", scene);

} // namespace
} // namespace corvane::bench
