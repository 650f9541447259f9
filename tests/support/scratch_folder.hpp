#pragma once

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/temporary_file.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace corvane::test {

/// An empty folder for one test.
class ScratchFolder {
public:
    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path() / name; }

    /// Creates the folders on the way.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view content) const {
        std::filesystem::create_directories((*this / name).parent_path());
        write_file_atomically(*this / name, bytes_of(content)).value();
        return *this / name;
    }

    std::string read(const std::filesystem::path& name) const {
        return std::string(text_of(read_file(*this / name, UINT32_MAX).value()));
    }

    /// Sorted, hidden ones included.
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path())) names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }

private:
    TemporaryFolder folder_ = TemporaryFolder::create(system_temporary_folder(), "lumenfold-test-").value();
};

} // namespace corvane::test
