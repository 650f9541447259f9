#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/channel.hpp"
#include "corvane_document/project/project.hpp"

#include <string>
#include <thread>
#include <vector>

namespace corvane::showcase {

/// A decoded showcase document: the first project of its scene.
struct LoadedShowcase {
    std::string slug;
    double poster_seconds = 0;
    document::Project project;
};

/// Decodes a document table one document after another on a thread of its own, each through the document reader,
/// and hands them out in table order as they are ready. A document that does not decode or holds no project is left
/// out without a word. The table's bytes must outlive the loader.
class ShowcaseLoader {
public:
    explicit ShowcaseLoader(ByteSpan table);
    /// Stops once the document being decoded is done.
    ~ShowcaseLoader();
    ShowcaseLoader(const ShowcaseLoader&) = delete;
    ShowcaseLoader& operator=(const ShowcaseLoader&) = delete;

    /// What is ready now, without waiting.
    std::vector<LoadedShowcase> take_ready();
    /// Every document has been decoded and taken.
    bool finished() const { return ready_.is_finished(); }

private:
    Channel<LoadedShowcase> ready_;
    std::jthread worker_;
};

/// The same without a thread.
std::vector<LoadedShowcase> load_showcase_documents(ByteSpan table);

} // namespace corvane::showcase
