#include "corvane_project_store/recent/recent_projects.hpp"
#include "support/scratch_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::project_store {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

struct Reports {
    std::vector<std::string> lines;
    ProblemReport sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

std::string registry(std::string_view documents) {
    return fmt::format(R"({{"version":1,"documents":[{}]}})", documents);
}

std::string record(const fs::path& path, std::uint64_t time) {
    return fmt::format(R"({{"path":"{}","last_opened_unix_ms":{}}})", path.string(), time);
}

std::chrono::system_clock::time_point at_ms(std::int64_t milliseconds) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(milliseconds));
}

TEST(RecentProjects, LoadKeepsTheTwelveNewestExistingFilesOncePerPath) {
    const corvane::test::ScratchFolder folder;
    Reports reports;
    EXPECT_TRUE(load_recent_documents(folder.path(), reports.sink()).empty());
    EXPECT_TRUE(reports.lines.empty());

    std::vector<std::string> records;
    for (int index = 0; index < 15; ++index) {
        records.push_back(record(folder.write(fmt::format("p{}.lumenfold", index), "x"), 100 + index));
    }
    records.push_back(record(folder / "p3.lumenfold", 500));   // the newer of two records of one file
    records.push_back(record(folder / "./p4.lumenfold", 114)); // the same time as p14, after it in the file
    records.push_back(record(folder / "gone.lumenfold", 900)); // deleted since
    fs::create_directory(folder / "dir.lumenfold");
    records.push_back(record(folder / "dir.lumenfold", 901)); // a folder now
    std::string joined;
    for (const std::string& item : records) joined += (joined.empty() ? "" : ",") + item;
    folder.write("config/recent-projects.json", registry(joined));

    std::vector<std::string> names;
    for (const RecentDocumentRecord& loaded : load_recent_documents(folder / "config", reports.sink())) {
        names.push_back(loaded.path.filename());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"p3.lumenfold", "p14.lumenfold", "p4.lumenfold", "p13.lumenfold",
                                               "p12.lumenfold", "p11.lumenfold", "p10.lumenfold", "p9.lumenfold",
                                               "p8.lumenfold", "p7.lumenfold", "p6.lumenfold", "p5.lumenfold"}));
    EXPECT_TRUE(reports.lines.empty());
}

TEST(RecentProjects, LoadReportsACatalogueItCannotUse) {
    const corvane::test::ScratchFolder folder;
    const std::pair<std::string, std::string> cases[] = {
        {R"({"version":2,"documents":[]})", "recent project catalogue version is unsupported"},
        {R"({"version":1,"version":1,"documents":[]})", "duplicate field `version`"},
        {R"({"version":1,"documents":[{"path":7,"last_opened_unix_ms":1}]})", "expected path string"},
        {R"({"version":1})", "missing field `documents`"},
        {"[1,[]] x", "trailing characters"},
        {registry("") + std::string(262'145 - registry("").size(), ' '), "recent project catalogue is too large"},
    };
    for (const auto& [text, message] : cases) {
        folder.write("recent-projects.json", text);
        Reports reports;
        EXPECT_TRUE(load_recent_documents(folder.path(), reports.sink()).empty()) << text;
        ASSERT_EQ(reports.lines.size(), 1u) << text;
        EXPECT_THAT(reports.lines[0], HasSubstr("recent project catalogue load failed: ")) << text;
        EXPECT_THAT(reports.lines[0], HasSubstr(message)) << text;
    }
}

TEST(RecentProjects, RecordPutsTheCanonicalPathFirstAndRewritesTheCatalogue) {
    const corvane::test::ScratchFolder folder;
    const fs::path config = folder / "config/lumenfold";
    std::vector<RecentDocumentRecord> list;
    Reports reports;
    for (int index = 0; index < 13; ++index) {
        record_recent_project(list, config, folder.write(fmt::format("p{}.lumenfold", index), "x"), at_ms(index),
                              reports.sink());
    }
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list.front().path, folder / "p12.lumenfold");
    EXPECT_EQ(list.back().path, folder / "p1.lumenfold");

    // Through a link, by the target's name.
    fs::create_symlink(folder / "p5.lumenfold", folder / "link.lumenfold");
    record_recent_project(list, config, folder / "link.lumenfold", at_ms(1'700'000'000'123), reports.sink());
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(list.front(), (RecentDocumentRecord{folder / "p5.lumenfold", 1'700'000'000'123}));
    EXPECT_EQ(list[1].path, folder / "p12.lumenfold");
    record_recent_project(list, config, folder / "before-epoch", at_ms(-5), reports.sink());
    EXPECT_EQ(list.front().last_opened_unix_ms, 0u);
    EXPECT_TRUE(reports.lines.empty());

    const std::string text = folder.read("config/lumenfold/recent-projects.json");
    EXPECT_TRUE(text.starts_with(fmt::format("{{\n  \"version\": 1,\n  \"documents\": [\n    {{\n      \"path\": "
                                             "\"{}\",\n      \"last_opened_unix_ms\": 0\n    }},",
                                             (folder / "before-epoch").string())))
        << text;
    EXPECT_TRUE(text.ends_with("\n    }\n  ]\n}"));
    std::vector<std::string> names;
    for (const RecentDocumentRecord& loaded : load_recent_documents(config)) names.push_back(loaded.path.filename());
    EXPECT_EQ(names.size(), 11u); // "before-epoch" is no file
}

TEST(RecentProjects, ReportsAListItCannotWriteAndKeepsItsNewOrder) {
    const corvane::test::ScratchFolder folder;
    const fs::path config = folder.write("config", "a file, not a folder");
    std::vector<RecentDocumentRecord> list;
    Reports reports;
    record_recent_project(list, config, folder / "p.lumenfold", at_ms(1), reports.sink());
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_THAT(reports.lines[0], HasSubstr("recent project catalogue save failed: "));
}

TEST(RecentProjects, APathThatIsNoUtf8IsKeptByItsBytesAndShownWithTheBadOnesReplaced) {
    const corvane::test::ScratchFolder folder;
    const fs::path config = folder / "config";
    const fs::path odd = folder.write("bad\xffname.lumenfold", "x");
    const fs::path plain = folder.write("plain.lumenfold", "x");
    std::vector<RecentDocumentRecord> list;
    Reports reports;
    record_recent_project(list, config, odd, at_ms(1), reports.sink());
    record_recent_project(list, config, plain, at_ms(2), reports.sink());
    EXPECT_TRUE(reports.lines.empty());

    const std::string text = folder.read("config/recent-projects.json");
    std::string hex;
    for (const char byte : odd.native()) hex += fmt::format("{:02x}", static_cast<std::uint8_t>(byte));
    EXPECT_THAT(text, HasSubstr(fmt::format("\"path\": \"{}/bad\uFFFDname.lumenfold\",\n"
                                            "      \"last_opened_unix_ms\": 1,\n      \"path_hex\": \"{}\"\n",
                                            folder.path().string(), hex)));
    EXPECT_EQ(text.find("path_hex"), text.rfind("path_hex")); // only for the path that needs it
    EXPECT_EQ(load_recent_documents(config, reports.sink()), list);

    // Its bytes are read wherever they stand, and only bytes in lower-case hexadecimal are taken.
    folder.write("config/recent-projects.json",
                 registry(fmt::format(R"({{"path_hex":"{}","path":"elsewhere","last_opened_unix_ms":3}})", hex)));
    EXPECT_EQ(load_recent_documents(config, reports.sink()), (std::vector<RecentDocumentRecord>{{odd, 3}}));
    // Anything else there is passed over, as a reader that knows only "path" does: the record keeps its "path", and
    // the rest of the list stays. A zero byte, which no path holds, would name a shorter path that exists.
    const fs::path other = folder.write("other.lumenfold", "x");
    std::string cut;
    for (const char byte : plain.native()) cut += fmt::format("{:02x}", static_cast<std::uint8_t>(byte));
    cut += "00";
    for (const std::string& wrong : {std::string(R"("2F")"), std::string(R"("2")"), std::string(R"("")"),
                                     std::string("47"), fmt::format(R"("{}")", cut + "78")}) {
        const std::string damaged =
            fmt::format(R"({{"path":"{}","last_opened_unix_ms":3,"path_hex":{}}})", other.string(), wrong);
        folder.write("config/recent-projects.json", registry(damaged + "," + record(plain, 2)));
        reports.lines.clear();
        EXPECT_EQ(load_recent_documents(config, reports.sink()),
                  (std::vector<RecentDocumentRecord>{{other, 3}, {plain, 2}}))
            << wrong;
        EXPECT_TRUE(reports.lines.empty()) << wrong;
    }
}

TEST(RecentProjects, SamePathIgnoresRepeatedSeparatorsDotsAndATrailingSeparator) {
    EXPECT_TRUE(is_same_path("/a/b", "/a//b/"));
    EXPECT_TRUE(is_same_path("/a/b", "/a/./b"));
    EXPECT_FALSE(is_same_path("/a/b", "/a/c/../b"));
    EXPECT_FALSE(is_same_path("/a/b", "/a/B"));
    EXPECT_FALSE(is_same_path("/a/b", "a/b"));
}

} // namespace
} // namespace corvane::project_store
