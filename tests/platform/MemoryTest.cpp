#include "platform/Memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Which pages of a mapping are in memory.
std::vector<bool> Resident(const char* base, size_t pages, size_t page) {
    std::vector<unsigned char> flags(pages);
    EXPECT_EQ(mincore(const_cast<char*>(base), pages * page, flags.data()), 0);
    std::vector<bool> resident;
    for (unsigned char f : flags)
        resident.push_back((f & 1) != 0);
    return resident;
}

} // namespace

// Only the pages the block covers whole are mapped: a page it shares with its
// neighbours is not touched (a guard page beyond it would make the call
// fail), and what the pages hold stays as it was.
TEST(Memory, MapsTheWholePagesInsideABlockAndChangesNoByte) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    struct Case {
        size_t From, Bytes;
        bool HasWholePages;
        std::vector<bool> Resident; // pages 0..5; page 2 is written before
    };
    const Case cases[] = {
        {page, 3 * page, true, {false, true, true, true, false, false}},
        {page / 2, 3 * page, true, {false, true, true, false, false, false}},
        {page + 1, page, false, {false, false, true, false, false, false}},
        {2 * page + 8, 100, false, {false, false, true, false, false, false}},
        {3 * page, 3 * page, true, {false, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.From << ", " << c.Bytes << " bytes");
        // Six pages and a seventh that may not be touched at all.
        auto* base = static_cast<char*>(
            mmap(nullptr, 7 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(base, MAP_FAILED);
        ASSERT_EQ(mprotect(base + 6 * page, page, PROT_NONE), 0);
        for (size_t i = 0; i < page; ++i)
            base[2 * page + i] = static_cast<char>(i * 7);
        const bool mapped = platform::MapForWriting(base + c.From, c.Bytes);
        if (!mapped && c.HasWholePages) {
            munmap(base, 7 * page);
            GTEST_SKIP() << "this kernel cannot map pages ahead";
        }
        EXPECT_EQ(mapped, c.HasWholePages);
        EXPECT_EQ(Resident(base, 6, page), c.Resident);
        for (size_t i = 0; i < page; ++i)
            ASSERT_EQ(base[2 * page + i], static_cast<char>(i * 7)) << "byte " << i;
        munmap(base, 7 * page);
    }
}
