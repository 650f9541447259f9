#include "corvane_ui_script/lua/state.hpp"

#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::ui_script {
namespace {

using testing::HasSubstr;

class Sandbox : public testing::Test {
protected:
    /// The chunk's result as text, or its error.
    std::string run(std::string_view source) {
        const auto result = lua.protect([&] { return lua.run(source).text(); });
        return result ? *result : result.error();
    }

    LuaState lua = LuaState::create().value();
};

TEST_F(Sandbox, OffersNoWayOutAndLoadsOnlyText) {
    EXPECT_EQ(run("return tostring(io or os or coroutine or debug or package.loadlib) .. package.cpath"), "nil");
    EXPECT_THAT(run("return select(2, load(string.dump(function() end), 'x', 'b'))"), HasSubstr("binary chunk"));
    EXPECT_THAT(run("\x1bLua"), HasSubstr("binary chunk"));
    EXPECT_EQ(run("return load('return x', 'x', 't', { x = 3 })() + load('return math.abs(-1)')()"), "4");
}

TEST_F(Sandbox, EndsEveryCallThatOutrunsItsBudgetAndLivesOn) {
    run("function spin() while true do end end");
    for (const char* endless : {
             "spin()",
             "while true do pcall(spin) end",
             "while true do pcall(function() while true do pcall(spin) end end) end",
             "return pcall(spin)",
             "while true do xpcall(spin, spin) end",
             "local guard <close> = setmetatable({}, { __close = spin }) spin()",
         }) {
        EXPECT_EQ(run(endless), "Lua UI exceeded its per-call instruction budget") << endless;
        EXPECT_EQ(run("for _ = 1, 1990000 do end return 'done'"), "done") << endless;
    }
    EXPECT_EQ(run("return select(2, xpcall(error, string.upper, 'handled'))"), "HANDLED");
    // A finalizer would run with the budget's hook off.
    EXPECT_THAT(run("setmetatable({}, { __gc = spin }) collectgarbage() return 'done'"),
                HasSubstr("cannot set finalizers (__gc)"));
    EXPECT_EQ(run("return getmetatable(setmetatable({}, { __index = { x = 1 } })).__index.x"), "1");
}

TEST_F(Sandbox, ComparesTablesByTheirDataInDepth) {
    run("shared = { 1, 2 } meta = {}");
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"{ a = 1, b = { c = 'x', d = { true, 2.5 } } }", "{ b = { d = { true, 2.5 }, c = 'x' }, a = 1 }", true},
        {"{ a = 1, b = { c = 'x' } }", "{ a = 1, b = { c = 'y' } }", false},
        {"{ a = 1 }", "{ a = 1, b = 2 }", false},
        {"{ a = 1, b = 2 }", "{ a = 1 }", false},
        {"{ 1 }", "{ 1.0 }", false},
        {"{ 0 / 0 }", "{ 0 / 0 }", false},
        {"{ shared, shared }", "{ shared, { 1, 2 } }", true},
        {"setmetatable({}, meta)", "{}", false},
        {"{ print }", "{ print }", true},
        {"{ print }", "{ tostring }", false},
        {"'text'", "'text'", true},
    };
    for (const auto& item : cases) {
        const auto same = lua.protect([&] {
            const LuaReference first(lua.run(std::string("return ") + item.first));
            const LuaReference second(lua.run(std::string("return ") + item.second));
            return same_lua_data(first.get(), second.get());
        });
        ASSERT_TRUE(same) << same.error();
        EXPECT_EQ(*same, item.same) << item.first << " / " << item.second;
    }
    EXPECT_EQ(run("local deep = {} for _ = 1, 100 do deep = { deep } end nested = deep return 'built'"), "built");
    const auto deep = lua.protect([&] { return same_lua_data(lua.run("return nested"), lua.run("return nested")); });
    EXPECT_TRUE(deep && *deep);
}

TEST_F(Sandbox, LimitsTheMemoryOfScriptsOnTopOfWhatTheHostBuilt) {
    const std::string large_text(2 * script_memory_limit, 'x');
    const auto build_snapshot = [&] {
        TableWriter snapshot = lua.new_table();
        snapshot.set("text", large_text);
        lua.set_global("snapshot", snapshot.value());
    };
    EXPECT_FALSE(lua.protect(build_snapshot));
    ASSERT_TRUE(lua.protect(build_snapshot, MemoryOwner::Host));

    run("function hold(mebibytes) local held = {} for i = 1, mebibytes do held[i] = ('x'):rep(1 << 20) end end");
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(run("hold(14) return 'fits'"), "fits");
    EXPECT_EQ(run("hold(33)"), "not enough memory");
    EXPECT_EQ(run("snapshot = nil collectgarbage() hold(33)"), "not enough memory");
    EXPECT_EQ(run("hold(28) return 'fits'"), "fits");
}

TEST_F(Sandbox, CountsSmallBlocksByTheirOwnerAndKeepsTheirDataWhileTheyGrow) {
    // Some 50 MB of small tables, more than the scripts' whole limit, as the host's own.
    ASSERT_TRUE(lua.protect(
        [&] {
            TableWriter snapshot = lua.new_table();
            for (int row = 0; row < 300'000; ++row)
                snapshot.append([&](TableWriter& entry) {
                    entry.set("index", row);
                    entry.set("name", "row");
                });
            lua.set_global("snapshot", snapshot.value());
        },
        MemoryOwner::Host));

    run("function small(count) local held = {} for i = 1, count do held[i] = {i} end return held end");
    EXPECT_EQ(run("small(100000) return 'fits'"), "fits");
    EXPECT_EQ(run("kept = small(2000000)"), "not enough memory");
    EXPECT_EQ(run("kept = nil collectgarbage() small(100000) return 'fits'"), "fits");

    // A table and a string that grow through every block size keep what they hold.
    EXPECT_EQ(run("local t, s = {}, '' for i = 1, 3000 do t[i] = i s = s .. 'x' end "
                  "local sum = 0 for i = 1, #t do sum = sum + t[i] end return sum .. ' ' .. #s"),
              "4501500 3000");
    EXPECT_EQ(run("return snapshot[123456].index .. snapshot[300000].name"), "123455row");
}

TEST_F(Sandbox, RunsAPreloadedModuleOnceAndNamesItInErrors) {
    ASSERT_TRUE(lua.protect([&] {
        lua.preload("counted", "runs = (runs or 0) + 1 return runs", "@counted.lua");
        lua.preload("broken", "\nerror('no')", "@broken.lua");
    }));
    EXPECT_EQ(run("return require('counted') + require('counted')"), "2");
    EXPECT_EQ(run("require('broken')"), "broken.lua:2: no");
    EXPECT_THAT(run("require('absent')"), HasSubstr("module 'absent' not found"));
    EXPECT_EQ(run("error({})"), "script raised a table value");
}

/// Ten pixels a byte, so that widths read exactly.
class ByteWideMeasurer final : public ui::TextMeasurer {
public:
    float line_width(std::string_view line, const ui::UiTextStyle&) const override {
        return 10.0f * static_cast<float>(line.size());
    }
};

TEST_F(Sandbox, MeasuresTextsByTheMeasurerItIsGivenAndByNoneWithout) {
    const char* width =
        "local width = require('ui.text_metrics').width return tostring(width('Mo') or 'none') .. ' ' .. "
        "tostring(width('ab\\nabcd') or 'none') .. ' ' .. tostring(width('') or 'none')";
    EXPECT_EQ(run(width), "none none none");
    const ByteWideMeasurer measurer;
    lua.measure_text_by(&measurer);
    EXPECT_EQ(run(width), "20.0 40.0 0.0") << "the widest line of several";
    EXPECT_THAT(run("return require('ui.text_metrics').width({})"), HasSubstr("bad argument #1 to 'width'"));
    lua.measure_text_by(nullptr);
    EXPECT_EQ(run(width), "none none none");
}

TEST_F(Sandbox, WritesTablesWithExactTypesAndKeepsThemBetweenCalls) {
    const auto kept = lua.protect([&] {
        TableWriter table = lua.new_table();
        table.set("count", 3u);
        table.set("ratio", 0.1f);
        table.set("absent", std::optional<int>());
        table.set_list("names", std::vector<std::string>{"a", "b"});
        table.set_rows("rows", std::vector{true, false}, [](TableWriter& row, bool on) { row.set("on", on); });
        // Keys made at run time in one buffer, each written with the text it holds then.
        std::string key;
        for (const char* name : {"first", "second", "count_too"}) {
            key = name;
            table.set_list(TableWriter::Key::text(key.c_str()), std::vector{key});
        }
        return LuaReference(table.value());
    });
    ASSERT_TRUE(lua.protect([&] { lua.set_global("t", kept->get()); }));
    EXPECT_EQ(run("return ('%s %.17g %s %s %s'):format(t.count, t.ratio, t.absent, t.names[2], t.rows[2].on)"),
              "3 0.10000000149011612 nil b false");
    EXPECT_EQ(run("return ('%s %s %s %s'):format(t.first[1], t.second[1], t.count_too[1], t.count)"),
              "first second count_too 3");
}

TEST_F(Sandbox, ReadsManyFieldsAtOnceAsIndexingEachWould) {
    static constexpr std::array<std::string_view, 4> keys{"a", "b", "missing", "long_name"};
    const auto shown = [](const LuaValue& value) {
        const bool plain = value.is_nil() || value.is_boolean() || value.is_table();
        return std::string(value.type_name()) + ":" + (plain ? "" : value.text());
    };
    for (const char* table : {
             "return { a = 1, b = 'two', long_name = true, [1] = 'x', [true] = 3, other = {} }",
             "return {}",
             "return setmetatable({ a = 1 }, { __index = { b = 'inherited', missing = 5 } })",
         }) {
        const auto read = lua.protect([&] {
            const LuaTable read_from = lua.run(table).table();
            std::array<std::optional<LuaValue>, keys.size()> together;
            read_from.fields(keys, together);
            std::string text, alone;
            for (std::size_t index = 0; index < keys.size(); ++index) {
                text += shown(*together[index]) + " ";
                alone += shown(read_from[keys[index].data()]) + " ";
            }
            return std::pair(text, alone);
        });
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->first, read->second) << table;
    }
    // A value read together names its key when it is refused.
    const auto refused = lua.protect([&] {
        std::array<std::optional<LuaValue>, keys.size()> values;
        lua.run("return { b = {} }").table().fields(keys, values);
        values[1]->f32();
    });
    EXPECT_THAT(refused.error(), HasSubstr("b"));
    // A table of many keys, each of them read, outgrows the stack that Lua starts with.
    std::vector<std::string> names;
    for (int index = 0; index < 400; ++index) names.push_back("k" + std::to_string(index));
    const std::vector<std::string_view> many(names.begin(), names.end());
    const auto sum = lua.protect([&] {
        std::vector<std::optional<LuaValue>> values(many.size());
        lua.run("local t = {} for i = 0, 399 do t['k' .. i] = i end return t").table().fields(many, values);
        double total = 0;
        for (const auto& value : values) total += value->f64();
        return total;
    });
    ASSERT_TRUE(sum) << sum.error();
    EXPECT_EQ(*sum, 399 * 400 / 2);
}

TEST_F(Sandbox, ReadsLongSequencesUpToTheFirstHoleAndRefusesWrongTypes) {
    const auto values = lua.protect([&] {
        const auto list = lua.run("local t, row = {}, { n = '2' } for i = 1, 400000 do t[i] = row end "
                                  "t[399999] = nil return t");
        return list.table().decode_each([](LuaTable row) { return row["n"].f64() + row["n"].f32(); });
    });
    EXPECT_EQ(values.value(), std::vector<double>(399998, 4));

    const auto error_of = [&](const char* field, auto read) {
        return lua.protect([&] { read(lua.run(fmt::format("return {{ key = {} }}", field)).table()["key"]); }).error();
    };
    EXPECT_THAT(error_of("true", [](auto value) { value.f64(); }),
                HasSubstr("expected number or string coercible to number"));
    EXPECT_THAT(error_of("2.5", [](auto value) { value.unsigned_integer(); }), HasSubstr("'key'"));
    EXPECT_THAT(error_of("'\\xff'", [](auto value) { value.text(); }), HasSubstr("UTF-8"));
    EXPECT_EQ(error_of("42", [](auto value) { value.strict_text(); }), "key must be a string, received integer");
}

} // namespace
} // namespace corvane::ui_script
