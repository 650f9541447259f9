#include "snapshot_fixture.hpp"

namespace corvane::editor::test {

namespace {

constexpr std::string_view probe_helpers = R"(
function show(value)
    if math.type(value) == "float" then return string.format("%.17g", value) end
    return tostring(value)
end
-- Whether two values hold the same data, read as scripts read them: through `pairs` and indexing, which fill a
-- table that fills itself. Integers and floats differ; a table still carrying a metatable afterwards is not plain,
-- but for a list whose rows are written as they are read, which keeps its metatable.
local function plain(value)
    local meta = getmetatable(value)
    return meta == nil or rawget(meta, "find") ~= nil
end
function same_data(a, b)
    if type(a) ~= "table" or type(b) ~= "table" then return a == b and math.type(a) == math.type(b) end
    for key, value in pairs(a) do
        if not same_data(value, b[key]) then return false end
    end
    for key in pairs(b) do
        if a[key] == nil then return false end
    end
    return #a == #b and plain(a) and plain(b)
end
function keys(table_value)
    local names = {}
    for key in pairs(table_value) do names[#names + 1] = tostring(key) end
    table.sort(names)
    return table.concat(names, ",")
end
)";

ui_script::LuaState new_state() {
    auto lua = ui_script::LuaState::create();
    if (!lua) throw std::runtime_error(lua.error());
    return std::move(*lua);
}

} // namespace

LuaProbe::LuaProbe() : lua(new_state()) {
    const auto loaded = lua.protect([&] { lua.run(probe_helpers, "=probe"); });
    EXPECT_TRUE(loaded) << loaded.error();
}

void LuaProbe::build(const std::function<void(ui_script::TableWriter&)>& write, const char* name) {
    const auto built = lua.protect(
        [&] {
            ui_script::TableWriter table = lua.new_table();
            write(table);
            lua.set_global(name, table.value());
        },
        ui_script::MemoryOwner::Host);
    ASSERT_TRUE(built) << built.error();
}

std::string LuaProbe::eval(std::string_view expression) {
    const auto result =
        lua.protect([&] { return lua.run("return show(" + std::string(expression) + ")", "=probe").text(); });
    return result ? *result : "error: " + result.error();
}

document::Project board(std::string name) { return document::new_project(std::move(name), {{0, 0}, {400, 200}}); }

document::ProjectID SceneBuilder::add(document::Project project) {
    const auto id = ids.next<document::ProjectID>();
    scene.projects.insert(id, std::move(project));
    return id;
}

} // namespace corvane::editor::test
