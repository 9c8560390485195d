#include "blockpool.h"

#include <vector>

namespace dbi {

namespace {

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

constexpr std::size_t MaxKept = BlockPool::MaxKeptBytes / BlockPool::BlockBytes;

} // namespace

void BlockPool::Release::operator()(char* block) const
{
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

BlockPool::Block BlockPool::take()
{
    Pool& p = pool();
    if (p.free.empty())
        return Block(new char[BlockBytes]);
    char* b = p.free.back();
    p.free.pop_back();
    return Block(b);
}

std::size_t BlockPool::keptBytes() { return pool().free.size() * BlockBytes; }

void BlockPool::trim()
{
    Pool& p = pool();
    for (char* b : p.free)
        delete[] b;
    p.free.clear();
    p.free.shrink_to_fit();
}

} // namespace dbi
