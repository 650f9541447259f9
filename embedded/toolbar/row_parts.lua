-- Long lists of rows kept as runs, each run knowing the index of its first row, so that a row is found without
-- making the rows before it.

local row_parts = {}

-- The run of `parts`, in the order of their first rows, that holds row `index`.
function row_parts.at(parts, index)
    local low, high = 1, #parts
    while low < high do
        local middle = (low + high + 1) // 2
        if parts[middle].first <= index then
            low = middle
        else
            high = middle - 1
        end
    end
    return parts[low]
end

return row_parts
