#include "command.hpp"
#include "headline.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_import_svg/raster_image.hpp"
#include "corvane_import_svg/svg_import.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/store_error.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

// Inputs far larger than what they show, each step of taking one in timed with the most memory it held: a text with
// many glows, an SVG of one long text, an SVG of one long path, and a tiny PNG whose text chunk claims gigabytes.
// Run one kind a process; the peak of each step counts from the memory resident when it began.

namespace corvane::bench {
namespace {

using namespace document;

constexpr float frame_width = 1920;
constexpr float frame_height = 1080;

std::uint64_t resident_peak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

/// The steps measured so far, as JSON members.
class Steps {
public:
    /// Runs `step`, timed, with the peak counted from now.
    Result<void> run(const std::string& name, const std::function<Result<void>()>& step) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const Stopwatch watch;
        CORVANE_TRY(step());
        const double ms = watch.seconds() * 1000;
        const double peak_mb = static_cast<double>(resident_peak()) / (1 << 20);
        fmt::print(stderr, "{:<8} {:10.1f} ms {:10.1f} MB peak\n", name, ms, peak_mb);
        members_ += fmt::format(R"({}"{}_ms":{:.1f},"{}_peak_mb":{:.1f})", members_.empty() ? "" : ",", name, ms, name,
                                peak_mb);
        return {};
    }
    void add(std::string_view member) { members_ += fmt::format(",{}", member); }
    std::string json() const { return "{" + members_ + "}"; }

private:
    std::string members_;
};

/// A file of the input in the temporary folder, removed with it.
class InputFile {
public:
    explicit InputFile(std::string_view extension)
        : path_(std::filesystem::temp_directory_path() / fmt::format("lumenfold-memory-{}{}", getpid(), extension)) {}
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    Result<void> write(ByteSpan bytes) const {
        if (write_file_atomically(path_, bytes)) return {};
        return fail(fmt::format("cannot write '{}'", path_.string()));
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

Result<void> draw(const Project& project) {
    renderer::HeadlessRenderer headless = renderer::processor_headless_renderer();
    const auto frame = renderer::render_frame_to_rgba(headless, project, static_cast<std::uint32_t>(frame_width),
                                                      static_cast<std::uint32_t>(frame_height), 0);
    if (!frame) return fail(renderer::format_render_error(frame.error()));
    return {};
}

/// A 1080p project with one headline that carries `count` glows.
Result<std::string> glows(int count) {
    Project project = new_project("glows", Frame{{0, 0}, {frame_width, frame_height}});
    project.background_color = {0.1f, 0.1f, 0.3f, 1};
    Entity text = glowing_headline_text();
    for (int index = 0; index < count; ++index)
        text.effects.push_back({EffectID{Uuid{0x77, static_cast<std::uint64_t>(index) + 1}.with_version(4)},
                                GlowEffect{24, 2, {1, 0.4f, 0.9f, 1}}});
    const EntityID id{Uuid{0x77, 0}.with_version(4)};
    project.entities.insert(id, std::move(text));
    project.hierarchy.push_back(id);
    Steps steps;
    CORVANE_TRY(steps.run("draw", [&]() { return draw(project); }));
    steps.add(fmt::format(R"("glows":{})", count));
    return steps.json();
}

/// Imports the drawing as the editor does, saves it as a document, opens that again and draws its first frame.
Result<std::string> drawing(const std::string& svg, const std::string& what) {
    const InputFile file(".svg");
    CORVANE_TRY(file.write(bytes_of(svg)));
    Steps steps;
    std::optional<import_svg::SvgImport> imported;
    CORVANE_TRY(steps.run("import", [&]() -> Result<void> {
        text_layout::TextLayoutContext text = text_layout::new_text_layout_context();
        IdSource ids(7);
        const import_svg::SvgImportOptions options{.ids = &ids,
                                                   .font_families = text.fonts.family_names(),
                                                   .text = &text,
                                                   .painter = renderer::project_painter()};
        imported = CORVANE_TRY(import_svg::import_svg_file(file.path(), options));
        return {};
    }));
    Scene scene;
    scene.projects.insert(ProjectID{Uuid{0x78, 1}.with_version(4)}, std::move(imported->project));
    imported.reset();
    std::string document;
    CORVANE_TRY(steps.run("save", [&]() -> Result<void> {
        auto encoded = project_store::encode_project_file(scene, {}, "memory.lumenfold");
        if (!encoded) return fail(project_store::describe(encoded.error()));
        document = std::move(*encoded);
        return {};
    }));
    scene = {};
    std::optional<DocumentFile> opened;
    CORVANE_TRY(steps.run("open", [&]() -> Result<void> {
        // As the open flow does: the document, and its package checked against it.
        auto decoded = project_store::decode_project_file(document, "memory.lumenfold");
        if (!decoded) return fail(fmt::format("the saved document does not open: {}", describe(decoded.error())));
        opened = std::move(decoded->file);
        return {};
    }));
    const std::size_t document_bytes = document.size();
    document = {};
    CORVANE_TRY(steps.run("draw", [&]() { return draw(opened->scene.projects.entry_at(0).second); }));
    steps.add(fmt::format(R"("svg_bytes":{},"document_bytes":{},"input":"{}")", svg.size(), document_bytes, what));
    return steps.json();
}

/// One line of `count` letters at 32 pixels, of which the frame shows about a hundred.
Result<std::string> svg_text(int count) {
    std::string letters;
    std::minstd_rand dice(1);
    for (int index = 0; index < count; ++index) letters += static_cast<char>('a' + dice() % 26);
    return drawing(fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">)"
                               R"(<text x="10" y="540" font-family="DejaVu Sans" font-size="32">{}</text></svg>)",
                               frame_width, frame_height, letters),
                   fmt::format("one text of {} letters", count));
}

/// One stroked path of `count` short lines wandering about the frame's middle.
Result<std::string> svg_path(int count) {
    std::string data = "M960 540";
    std::minstd_rand dice(2);
    for (int index = 0; index < count; ++index) {
        data += fmt::format("l{} {}", static_cast<int>(dice() % 19) - 9, static_cast<int>(dice() % 19) - 9);
    }
    return drawing(fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">)"
                               R"(<path fill="none" stroke="black" d="{}"/></svg>)",
                               frame_width, frame_height, data),
                   fmt::format("one path of {} lines", count));
}

void put_big_endian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int index = 0; index < 4; ++index) bytes[at + index] = static_cast<std::uint8_t>(value >> 8 * (3 - index));
}

/// A PNG of a kilobyte whose text chunk, after the header, claims `claimed` bytes; imported as the editor does.
Result<std::string> png_claim(std::uint32_t claimed) {
    Bytes png = CORVANE_TRY(image::encode_png(Bytes(16 * 16 * 4, 200), {16, 16}));
    Bytes chunk(8);
    put_big_endian(chunk, 0, claimed);
    std::ranges::copy(std::string_view("tEXt"), chunk.begin() + 4);
    chunk.resize(8 + 900, 'x');
    constexpr std::size_t after_header = 33;
    png.insert(png.begin() + after_header, chunk.begin(), chunk.end());
    const InputFile file(".png");
    CORVANE_TRY(file.write(png));
    Steps steps;
    std::string refusal;
    CORVANE_TRY(steps.run("import", [&]() -> Result<void> {
        const auto image = import_svg::read_raster_image_file(file.path());
        if (image) return fail(std::string("the image was taken, claim and all"));
        refusal = image.error();
        return {};
    }));
    fmt::print(stderr, "refused: {}\n", refusal);
    steps.add(fmt::format(R"("png_bytes":{},"claimed_bytes":{})", png.size(), claimed));
    return steps.json();
}

Result<std::string> memory(const Arguments& arguments) {
    const std::string kind = CORVANE_TRY(arguments.positional(0));
    const auto count = [&](double fallback) -> Result<int> {
        const double value = CORVANE_TRY(arguments.number("--count", fallback));
        if (!(value >= 0 && value <= 1e8)) return fail(std::string("--count must be from 0 to 100,000,000"));
        return static_cast<int>(value);
    };
    if (kind == "glows") return glows(CORVANE_TRY(count(1000)));
    if (kind == "svg_text") return svg_text(CORVANE_TRY(count(1'000'000)));
    if (kind == "svg_path") return svg_path(CORVANE_TRY(count(3'000'000)));
    if (kind == "png_claim") return png_claim(2'000'000'000);
    return fail(fmt::format("unknown kind '{}'", kind));
}

const Command command("memory", "glows|svg_text|svg_path|png_claim [--count N]", memory);

} // namespace
} // namespace corvane::bench
