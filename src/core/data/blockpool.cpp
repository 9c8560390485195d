#include "blockpool.h"

#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

namespace dbi {

namespace {

constexpr std::size_t MaxKept = BlockPool::MaxKeptBytes / BlockPool::BlockBytes;
constexpr std::size_t BlocksPerChunk = BlockPool::ChunkBytes / BlockPool::BlockBytes;
constexpr std::size_t MaxSpare = BlockPool::MaxSpareBytes / BlockPool::ChunkBytes;

// Chunks aligned on their size, so a block finds its chunk by its address; each counts the
// blocks not yet handed out or let go. Shared by all threads: a result may be let go on
// another thread than the one that read it.
struct Chunks {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::size_t> unreturned; // by chunk address
    char* current = nullptr; // the chunk blocks are cut from
    std::size_t handed = 0;  // blocks of it handed out
    std::vector<char*> spare; // chunks no result holds, kept for the next

    char* take()
    {
        std::lock_guard lock(mutex);
        if (!current || handed == BlocksPerChunk) {
            if (!spare.empty()) {
                current = spare.back();
                spare.pop_back();
            } else {
                current = map();
            }
            if (!current)
                return nullptr;
            handed = 0;
            unreturned[std::uintptr_t(current)] = BlocksPerChunk;
        }
        return current + BlockPool::BlockBytes * handed++;
    }

    // False when the block is no chunk's.
    bool give(char* block)
    {
        const std::uintptr_t chunk = std::uintptr_t(block) & ~std::uintptr_t(BlockPool::ChunkBytes - 1);
        std::lock_guard lock(mutex);
        const auto it = unreturned.find(chunk);
        if (it == unreturned.end())
            return false;
        // The chunk being cut goes too once all it handed out is back.
        const bool cut = current == reinterpret_cast<char*>(chunk);
        if (--it->second == (cut ? BlocksPerChunk - handed : 0)) {
            unreturned.erase(it);
            if (cut)
                current = nullptr;
            keep(reinterpret_cast<char*>(chunk));
        }
        return true;
    }

    void keep(char* chunk)
    {
        if (spare.size() >= MaxSpare) {
            munmap(chunk, BlockPool::ChunkBytes);
            return;
        }
#ifdef MADV_FREE
        madvise(chunk, BlockPool::ChunkBytes, MADV_FREE);
#endif
        spare.push_back(chunk);
    }

    void trim()
    {
        std::lock_guard lock(mutex);
        for (char* chunk : spare)
            munmap(chunk, BlockPool::ChunkBytes);
        spare.clear();
        spare.shrink_to_fit();
    }

    // A chunk on a boundary of its size: twice its size mapped, the rest given back.
    static char* map()
    {
        const std::size_t size = BlockPool::ChunkBytes;
        void* raw = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;
        char* const start = static_cast<char*>(raw);
        char* const aligned = reinterpret_cast<char*>((std::uintptr_t(start) + size - 1) & ~std::uintptr_t(size - 1));
        if (aligned > start)
            munmap(start, std::size_t(aligned - start));
        if (aligned + size < start + 2 * size)
            munmap(aligned + size, std::size_t(start + 2 * size - (aligned + size)));
        madvise(aligned, size, MADV_HUGEPAGE); // a hint: without huge pages the chunk still serves
        return aligned;
    }
};

Chunks& chunks()
{
    static Chunks* c = new Chunks; // never destroyed: results may be let go during exit
    return *c;
}

// Cleared when the thread's pool is gone: a result let go later (a static object's, at exit)
// gives its blocks straight back.
thread_local bool poolAlive = false;

struct Pool {
    std::vector<char*> free;
    Pool() { poolAlive = true; }
    ~Pool()
    {
        poolAlive = false;
        for (char* b : free)
            delete[] b;
    }
};

Pool& pool()
{
    thread_local Pool p;
    return p;
}

} // namespace

void BlockPool::Release::operator()(char* block) const
{
    if (chunks().give(block))
        return;
    if (!poolAlive) {
        delete[] block;
        return;
    }
    Pool& p = pool();
    if (p.free.size() < MaxKept)
        p.free.push_back(block);
    else
        delete[] block;
}

BlockPool::Block BlockPool::take(std::size_t held)
{
    Pool& p = pool();
    if (!p.free.empty()) {
        char* b = p.free.back();
        p.free.pop_back();
        return Block(b);
    }
    if (held >= MaxKept) {
        if (char* b = chunks().take())
            return Block(b);
    }
    return Block(new char[BlockBytes]);
}

std::size_t BlockPool::keptBytes() { return pool().free.size() * BlockBytes; }

void BlockPool::trim()
{
    Pool& p = pool();
    for (char* b : p.free)
        delete[] b;
    p.free.clear();
    p.free.shrink_to_fit();
    chunks().trim();
}

std::size_t BlockPool::chunkBytes()
{
    Chunks& c = chunks();
    std::lock_guard lock(c.mutex);
    return c.unreturned.size() * ChunkBytes;
}

std::size_t BlockPool::spareBytes()
{
    Chunks& c = chunks();
    std::lock_guard lock(c.mutex);
    return c.spare.size() * ChunkBytes;
}

} // namespace dbi
