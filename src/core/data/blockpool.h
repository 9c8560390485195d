#pragma once
// Memory for the rows of results, in blocks of one size that go back to a pool when a result
// is let go, so the next result reuses pages already mapped instead of faulting in fresh ones
// (a large result used to cost more in page faults than in reading). The pool is per thread
// and keeps at most MaxKeptBytes; a block beyond that goes back to the system. Not for
// values larger than a block: those take their own allocation.
#include <cstddef>
#include <memory>

namespace dbi {

class BlockPool {
public:
    static constexpr std::size_t BlockBytes = 64 * 1024;
    static constexpr std::size_t MaxKeptBytes = 16 * 1024 * 1024;

    struct Release {
        void operator()(char* block) const;
    };
    using Block = std::unique_ptr<char[], Release>;

    // A block of BlockBytes, not zeroed.
    static Block take();
    // Bytes the calling thread's pool holds for reuse.
    static std::size_t keptBytes();
    // Gives the calling thread's kept blocks back to the system.
    static void trim();
};

} // namespace dbi
