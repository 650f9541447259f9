#include "corvane_base/channel.hpp"
#include "corvane_base/cow.hpp"
#include "corvane_base/ordered_map.hpp"

#include <gmock/gmock.h>

#include <thread>

namespace corvane {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(OrderedMap, KeepsItsOrderThroughEveryEdit) {
    OrderedMap<int, char> map{{5, 'a'}, {1, 'b'}, {3, 'c'}};
    const auto original = map;
    map.insert(5, 'A');
    map.insert_at(1, 9, 'd');
    EXPECT_EQ(map.erase(1), 'b');
    EXPECT_EQ(map.erase(1), std::nullopt);
    EXPECT_THAT(map, ElementsAre(Pair(5, 'A'), Pair(9, 'd'), Pair(3, 'c')));
    EXPECT_EQ(map.index_of(3), 2u);
    EXPECT_NE(map, original);

    const OrderedMap<int, char> shuffled{{3, 'c'}, {5, 'a'}, {1, 'b'}};
    EXPECT_EQ(shuffled, original);
    EXPECT_FALSE(shuffled.equal_in_order(original));
}

TEST(OrderedMap, FindsEveryKeyAfterGrowingAndShrinking) {
    OrderedMap<int, int> map;
    for (int key = 0; key < 5000; ++key) map.insert(key * 1024, key);
    map.erase_if([](const auto& entry) { return entry.second % 2 == 1; });
    for (int key = 0; key < 5000; ++key) ASSERT_EQ(map.contains(key * 1024), key % 2 == 0);
}

TEST(Cow, SharesUntilEdited) {
    const Cow<std::vector<int>> original(std::vector{1});
    auto copy = original;
    EXPECT_TRUE(copy.shares_with(original));
    copy.edit().push_back(2);
    EXPECT_THAT(*original, ElementsAre(1));
    copy.edit().pop_back();
    EXPECT_EQ(copy, original);
}

TEST(Channel, DeliversInOrderThroughAFullQueueUntilClosed) {
    const Channel<int> channel(2);
    const std::jthread sender([channel] {
        for (int value = 0; value < 100; ++value) channel.send(value);
        channel.close();
    });
    int received = 0;
    while (const auto value = channel.receive()) EXPECT_EQ(*value, received++);
    EXPECT_EQ(received, 100);
    EXPECT_FALSE(channel.send(0));
}

} // namespace
} // namespace corvane
