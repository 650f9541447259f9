#pragma once

#include "corvane/app/app.hpp"
#include "corvane_editor/script_ui/frame_protocol.hpp"

namespace corvane::shell {

/// The part of the scripts' state that the shell itself knows: the window, the theme and language, the mode and the
/// hub. The document's own tables are written by the editor's snapshot.
class ShellSnapshot final : public editor::SnapshotSource {
public:
    ShellSnapshot(const App& app, ui::UiVec2 viewport, float scale_factor)
        : app_(app), viewport_(viewport), scale_factor_(scale_factor) {}

    Result<> check() const override;
    void write(ui_script::TableWriter& state) const override;

private:
    const App& app_;
    ui::UiVec2 viewport_;
    float scale_factor_;
};

} // namespace corvane::shell
