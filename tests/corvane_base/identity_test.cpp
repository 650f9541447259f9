#include "corvane_base/blake3.hpp"
#include "corvane_base/fnv.hpp"
#include "corvane_base/uuid.hpp"
#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Uuid, ReadsEveryTextFormAndWritesOne) {
    const std::string canonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";
    for (const std::string& form :
         {canonical, "{" + canonical + "}", "urn:uuid:" + canonical, std::string("67E5504410B1426F9247BB680E5FE0C8")})
        EXPECT_EQ(Uuid::parse(form).value().to_string(), canonical);
    for (const std::string_view malformed :
         {"", "{", "{67e5504410b1426f9247bb680e5fe0c8}", "67e5504-410b1-426f-9247-bb680e5fe0c8",
          "67e55044-10b1-426f-9247-bb680e5fe0cg"})
        EXPECT_FALSE(Uuid::parse(malformed)) << malformed;

    const Uuid id = Uuid::parse(canonical).value();
    EXPECT_EQ(id.bytes().front(), 0x67);
    EXPECT_EQ(Uuid::from_bytes(id.bytes()), id);
}

TEST(IdSource, MakesVersionFourIdsThatOnlyASeedRepeats) {
    const std::string text = IdSource(7).next_uuid().to_string();
    EXPECT_EQ(text[14], '4');
    EXPECT_TRUE(std::string_view("89ab").contains(text[19]));
    EXPECT_EQ(IdSource(7).next_uuid().to_string(), text);
    EXPECT_NE(IdSource().next_uuid(), IdSource().next_uuid());
}

TEST(Hashes, AgreeWithOutsideJudges) {
    EXPECT_EQ(fnv1a("bar", fnv1a("foo")), 0x85944171f73967e8u);

    const test::ScratchFolder folder;
    for (const std::size_t size : {0, 3, 5'000'001}) {
        std::string content(size, '\0');
        for (std::size_t index = 0; index < size; ++index) content[index] = static_cast<char>(index % 251);
        const auto judged = test::run_command("b3sum --no-names " + folder.write("input", content).string());
        EXPECT_EQ(blake3_hex(bytes_of(content)) + "\n", judged.text);
    }
}

} // namespace
} // namespace corvane
