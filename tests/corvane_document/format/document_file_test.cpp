#include "corvane_document/format/document_file.hpp"

#include "corvane_document/scene/scene_operation.hpp"

#include "support/rich_document.hpp"

#include <gmock/gmock.h>

namespace corvane::document {
namespace {

using test::expand_json;
using test::rich_document_text;

std::string outcome(std::string_view text) {
    const auto file = decode_document_file(text);
    return file ? "a document" : describe(file.error());
}

/// The rich document with the first occurrence of a piece of its text replaced.
std::string edited(std::string_view from, std::string_view to, std::string text = rich_document_text()) {
    const std::string piece = expand_json(from);
    return text.replace(text.find(piece), piece.size(), expand_json(to));
}

TEST(DocumentFile, WritesAnEmptyScene) {
    EXPECT_EQ(write_document_file_json({}), R"({"version":1,"scene":{"projects":{},"marks":{}}})");
    EXPECT_EQ(decode_document_file(R"({"package":7,"scene":{},"version":1})"), DocumentFile{});
}

TEST(DocumentFile, GivesEveryRecordBackByteForByte) {
    const std::string text = rich_document_text();
    ASSERT_EQ(outcome(text), "a document");
    EXPECT_EQ(write_document_file_json(*decode_document_file(text)).value(), text);
}

TEST(DocumentFile, WritesBackNeitherUnknownKeysNorNullsThatMeanNothing) {
    std::string text = edited(R"("name":"second")", R"("name":"second","next_project":null,"notes":[{"a":[]}])");
    text = edited(R"("solo":true)", R"("solo":true,"color":"red")", text);
    const auto file = decode_document_file(text);
    ASSERT_TRUE(file) << describe(file.error());
    EXPECT_EQ(write_document_file_json(*file).value(), rich_document_text());
}

TEST(DocumentFile, ReadsItsPrettyLayoutAlike) {
    const DocumentFile file = decode_document_file(rich_document_text()).value();
    json::Writer writer(json::Layout::Pretty);
    writer.begin_object();
    write_document_members(writer, file.scene);
    writer.end_object();
    EXPECT_TRUE(decode_document_file(writer.finish().value()) == file);
}

TEST(DocumentFile, JudgesTheVersionBeforeAnythingElse) {
    constexpr std::string_view not_an_integer = "document schema version must be an unsigned 32-bit integer";
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "invalid document JSON: EOF while parsing a value at line 1 column 0"},
        {"[1,{}]", "document is missing its schema version"},
        {R"({"version":1.0})", not_an_integer},
        {R"({"version":null})", not_an_integer},
        {R"({"version":4294967296})", not_an_integer},
        {R"({"scene":5,"version":7})", "document schema version 7 is newer than supported version 1"},
        {R"({"version":0})", "no document migration is available from version 0 to 1"},
        {R"({"version":1})", "invalid document JSON: missing field `scene`"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(outcome(text), message) << text;
}

TEST(DocumentFile, RefusesWhatTheModelRefuses) {
    struct Damage {
        std::string_view from, to, message;
    };
    const Damage damages[] = {
        {"#01:", R"("one":)", "UUID parsing failed: "},
        {R"("sweep_angle_degrees":-90.0)", R"("sweep_angle_degrees":400)", "shape angle is outside"},
        {R"("point_count":6)", R"("point_count":2)", "star point count must be between 3 and 128"},
        {R"("radius":8.0)", R"("radius":300)", "effect radius is outside the supported range"},
        {R"("font_weight":700)", R"("font_weight":0)", "text font weight must be between 1 and 1000"},
        {R"({"ellipse":{"size":$size}})", R"({"line":{"from":$point,"to":$point}})", "group clip requires finite"},
        {R"("kind":"alpha")", R"("kind":"vector")", "vector mask opacity must be one"},
        {R"("oblique","bytes":[97)", R"("oblique","bytes":[96)", "embedded font content ID does not match its bytes"},
        {R"("codec":"h264")", R"("codec":"")", "media codec and container must not be empty"},
        {R"("radiance_hdr","bytes":[97,98,99])", R"("png","bytes":[])", "3D texture bytes must not be empty"},
        {R"("uv":[0.0,1e-7])", R"("uv":[0.0,2e-7])", "3D mesh content ID does not match its data"},
        {R"("asset":$abc)", R"("asset":1)", "media track references a missing asset"},
        {R"("radius":100000.0)", R"("radius":0)", "radial gradient radius must be positive"},
        {R"("background_color":{"r":1.0)", R"("background_color":{"r":1e39)", "paint colors must be finite"},
        {R"("component":#70)", R"("component":#7f)", "component"},
        {R"("masks":[)", R"("masks":[[#a0,"vector",$box,$transform,1],)", "group mask identities must be unique"},
        {R"("environment_texture":$abc)", R"("environment_texture":31)", "missing 3D texture 000000000000001f"},
        {R"("name":"second")", R"("name":"second","next_project":#01)", "cycle"},
        {R"("size":12.0)", R"("size":1e39)", "numbers must be finite"},
        {R"("max":{"x":640.0)", R"("max":{"x":0.0)",
         R"(project "first" has a frame of 0 x 360, which encloses no area)"},
        {R"("max":{"x":640.0,"y":360.0})", R"("max":{"x":640.0,"y":-1.5})", "frame of 640 x -1.5, which encloses"},
        {R"("max":{"x":640.0)", R"("max":{"x":1e39)", R"(project "first" has a frame that is not finite)"},
    };
    for (const auto& [from, to, message] : damages) {
        EXPECT_THAT(outcome(edited(from, to)),
                    testing::AllOf(testing::StartsWith("invalid document JSON: "), testing::HasSubstr(message)));
    }
}

TEST(DocumentFile, PrefixesTheWordsOfTheRecordReaders) {
    EXPECT_EQ(outcome(edited(R"("clips":{})", R"("clips":{#34:["a",{"entity":#10},"in",null,"top"]})")),
              "invalid document JSON: invalid length 8, expected struct AnimationClip with 14 elements");
}

TEST(DocumentFile, RepairsEffectIdsAndChecksClipsOnlyForForm) {
    const std::string repeated_id = edited(R"("id":#e2)", R"("id":#e0)");
    const auto file =
        decode_document_file(edited(R"("duration_seconds":2.0)", R"("duration_seconds":-2)", repeated_id));
    ASSERT_TRUE(file);
    const auto& effects = file->scene.projects.begin()->second.entities.begin()->second.effects;
    EXPECT_NE(effects[2].id, effects[0].id);
}

TEST(DocumentFile, OpensAsSavedOnceACopyOfAnEntityWithEffectsIsAdded) {
    const DocumentFile original = decode_document_file(rich_document_text()).value();
    const auto& [project_id, project] = original.scene.projects.entry_at(0);
    const Entity card = project.entities.entry_at(0).second;
    ASSERT_FALSE(card.effects.empty());
    const EntityID copy_id{Uuid{.high = 0x4000, .low = 0x8000'0000'0000'00ff}};
    for (const ProjectEdit& edit : {ProjectEdit(AddEntity{copy_id, card}), ProjectEdit(InsertEntity{copy_id, card})}) {
        DocumentFile file = original;
        ASSERT_TRUE(apply_scene_operation(file.scene, EditProject{project_id, edit}));
        EXPECT_TRUE(decode_document_file(write_document_file_json(file).value()) == file);
    }
}

TEST(DocumentFile, IsNotWrittenWithANumberThatWouldNotReadBack) {
    DocumentFile file;
    file.scene.marks.insert({}, {.size = INFINITY});
    EXPECT_FALSE(write_document_file_json(file));
}

} // namespace
} // namespace corvane::document
