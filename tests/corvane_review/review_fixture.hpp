#pragma once

#include "corvane_review/review_encoding.hpp"

namespace corvane::test {

/// A valid package: one project with an entity, a group and a clip; an owner and a reviewer; one open thread.
struct ReviewFixture {
    Uuid owner{0x1111, 1};
    Uuid reviewer{0x2222, 2};
    document::ProjectID project{Uuid{0x3333, 3}};
    document::EntityID entity{Uuid{0x4444, 4}};
    document::GroupID group{Uuid{0x5555, 5}};
    document::ClipID clip{Uuid{0x6666, 6}};

    review::ReviewPackage package() const {
        document::Project content;
        content.name = "Card";
        content.entities.insert(entity, document::Entity{});
        content.groups.insert(group, document::Group{});
        content.timeline.edit().clips.insert(clip, document::AnimationClip{});
        document::Scene scene;
        scene.projects.insert(project, std::move(content));

        review::ReviewPackage package;
        package.snapshot = {.document_id = Uuid{0xd0c, 1},
                            .snapshot_id = Uuid{0x5a, 1},
                            .revision = 1,
                            .created_at_unix_ms = 1000,
                            .created_by = owner,
                            .scene = std::move(scene)};
        package.share = {.id = Uuid{0x5e, 1}, .owner_id = owner, .link_access = review::AnyoneWithLink{}};
        package.authors = {{.id = owner, .display_name = "Owner"}, {.id = reviewer, .display_name = "Reviewer"}};
        package.threads = {{
            .id = Uuid{0x7, 1},
            .anchor = review::TimelineAnchor{.project_id = project, .layer = entity, .seconds = 0.5},
            .state = review::ReviewThreadState::Open,
            .comments = {{.id = Uuid{0xc, 1}, .author_id = reviewer, .created_at_unix_ms = 2000, .body = "Slower?"}},
            .state_history = {{.state = review::ReviewThreadState::Open,
                               .changed_by = reviewer,
                               .changed_at_unix_ms = 2000}},
        }};
        return package;
    }
};

} // namespace corvane::test
