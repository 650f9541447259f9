#pragma once

#include "corvane_import_model/model_import.hpp"

#include <tiny_gltf.h>

namespace corvane::import_model {

struct GltfDocument::Parsed {
    tinygltf::Model model;
};

} // namespace corvane::import_model
