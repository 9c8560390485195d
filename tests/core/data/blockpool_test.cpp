// Row memory: blocks of a result beyond what a thread's pool keeps come from chunks that are kept for
// the next large result once their last block is let go, on whichever thread lets it go, and go
// back to the system on a trim.
#include "core/data/blockpool.h"

#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using dbi::BlockPool;

// Takes count blocks for one result, each filled with its own byte.
std::vector<BlockPool::Block> takeFilled(std::size_t count)
{
    std::vector<BlockPool::Block> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(BlockPool::take(blocks.size()));
        std::memset(blocks.back().get(), int(i % 251), BlockPool::BlockBytes);
    }
    return blocks;
}

bool intact(const std::vector<BlockPool::Block>& blocks)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const char* b = blocks[i].get();
        if (b[0] != char(i % 251) || b[BlockPool::BlockBytes - 1] != char(i % 251))
            return false;
    }
    return true;
}

} // namespace

TEST(BlockPool, ALargeResultsChunksAreKeptForTheNextWhenItIsLetGo)
{
    BlockPool::trim();
    const std::size_t kept = BlockPool::MaxKeptBytes / BlockPool::BlockBytes;
    const std::size_t perChunk = BlockPool::ChunkBytes / BlockPool::BlockBytes;
    for (const bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread ? "let go on another thread" : "let go where read");
        // Past the kept blocks and into a chunk cut part-way; the second round reuses the
        // chunks the first let go.
        auto blocks = takeFilled(kept + 3 * perChunk + perChunk / 2);
        EXPECT_EQ(BlockPool::chunkBytes(), 4 * BlockPool::ChunkBytes);
        EXPECT_EQ(BlockPool::spareBytes(), 0u);
        EXPECT_TRUE(intact(blocks)); // no two blocks overlap
        if (otherThread)
            std::thread([&] { blocks.clear(); }).join();
        else
            blocks.clear();
        EXPECT_EQ(BlockPool::chunkBytes(), 0u);
        EXPECT_EQ(BlockPool::spareBytes(), 4 * BlockPool::ChunkBytes);
        EXPECT_LE(BlockPool::keptBytes(), BlockPool::MaxKeptBytes);
    }
    BlockPool::trim();
    EXPECT_EQ(BlockPool::spareBytes(), 0u);
    // A small result after it takes kept blocks, no chunk.
    auto small = takeFilled(4);
    EXPECT_EQ(BlockPool::chunkBytes(), 0u);
    EXPECT_TRUE(intact(small));
}
