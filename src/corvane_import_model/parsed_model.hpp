#pragma once

#include "corvane_import_model/model_import.hpp"

#include <tiny_gltf.h>

#include <map>
#include <string>

namespace corvane::import_model {

struct GltfDocument::Parsed {
    tinygltf::Model model;
    /// By image index, why the file an image names was not read, where it was refused.
    std::map<int, std::string> refused_images;
};

} // namespace corvane::import_model
