#include "corvane_ui/layout/layout_error.hpp"

namespace corvane::ui {

std::string UiLayoutError::message() const {
    switch (kind) {
    case Kind::DuplicateWidgetId: return "duplicate widget id " + to_string(id);
    case Kind::InvalidValue: return "invalid layout value for " + std::string(name);
    case Kind::InvalidAppearance: break;
    }
    return "invalid node appearance";
}

} // namespace corvane::ui
