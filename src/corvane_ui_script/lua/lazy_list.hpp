#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "corvane_ui_script/lua/table_writer.hpp"
#include "corvane_ui_script/lua/value.hpp"

namespace corvane::ui_script {

/// Where the element that an id names lies in a sequence, so that a script finds one of a long list without
/// walking it. Must not change once shown.
class RowFinder {
public:
    virtual ~RowFinder() = default;
    /// The index (from 0) of the element named by `id`, if there is one.
    virtual std::optional<std::size_t> find(std::string_view id) const = 0;
};

/// The elements of a long sequence that scripts read a few at a time: the layers of a large document, of which a
/// panel shows the selected one or the rows in view. Must not change once shown.
class LazyRows : public RowFinder {
public:
    virtual std::size_t size() const = 0;
    /// Writes the element at `index` (from 0) into a new table.
    virtual void write(TableWriter& row, std::size_t index) const = 0;
};

/// Pushes a sequence of `rows`, each element written the first time a script reads it (by index, `ipairs` or
/// `pairs`) and the same table after that; `#` gives the length and writes nothing. `getmetatable(list).find(list,
/// id)` gives the element that `id` names and its index, or nil. What the elements hold is the host's memory, like the
/// rest of the snapshot. Usable only inside `LuaState::protect`.
LuaValue push_lazy_list(lua_State* lua, std::shared_ptr<const LazyRows> rows);

/// Lets the collector pace itself as if the scripts had just taken `bytes`, for memory of the host's that only the
/// collection of the tables holding it gives back: a copy of a large project behind a frame's lists would otherwise
/// wait, with every frame's copy beside it, for a collection that the scripts' own small tables are slow to bring.
void pace_collection(lua_State* lua, std::size_t bytes);

/// Gives the sequence `list`, written already and without a metatable, the same `find` as a lazy list's.
void attach_finder(const LuaValue& list, std::shared_ptr<const RowFinder> finder);

} // namespace corvane::ui_script
