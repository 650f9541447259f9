#include "corvane_document/fragment/component_validation.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/fragment/fragment_validation.hpp"
#include "corvane_document/project/instance_validation.hpp"

namespace corvane::document {

ComponentResult<> validate_component_definition(const ComponentDefinition& definition) {
    constexpr auto invalid = ComponentError::Kind::InvalidDefinition;
    if (utf8::is_blank(definition.name))
        return fail(ComponentError{.kind = invalid, .message = "component name must not be empty"});
    if (!validate_document_fragment(definition.content))
        return fail(ComponentError{.kind = invalid, .message = "component fragment is invalid"});
    return {};
}

ComponentResult<> validate_project_components(const Project& project) {
    for (const ComponentDefinition& definition : project.components->values())
        CORVANE_TRY(validate_component_definition(definition));
    return map_error(validate_component_instances(project), [](const BrokenInstance& broken) {
        if (broken.missing_definition)
            return ComponentError{ComponentError::Kind::DefinitionMissing, broken.missing_definition->uuid};
        return ComponentError{ComponentError::Kind::InstanceMissing, broken.instance.uuid};
    });
}

} // namespace corvane::document
