#pragma once
// Memory for the rows of results, in blocks of one size that go back to a pool when a result
// is let go, so the next result reuses pages already mapped instead of faulting in fresh ones
// (a large result used to cost more in page faults than in reading). The pool is per thread
// and keeps at most MaxKeptBytes; a block beyond that goes back to the system. Not for
// values larger than a block: those take their own allocation.
//
// A result that holds MaxKeptBytes of blocks already is a large one: its further blocks are cut
// from chunks of ChunkBytes mapped for huge pages where the system offers them, since faulting
// fresh memory in 4 KB pages costs more than reading the rows (about 3 ms per MB on a virtual
// machine, against a fifth of that with 2 MB pages). A chunk whose blocks have all been let go
// is kept, up to MaxSpareBytes, for the next large result: memory handed back to the system
// and mapped again costs that first touch each time, and on a virtual machine that reports
// free memory to its host the host must find and clear the pages anew, a cost that swings
// with the host's load. Kept chunks are marked free for the system to take (MADV_FREE) should
// it run short, which costs nothing until it does.
#include <cstddef>
#include <memory>

namespace dbi {

class BlockPool {
public:
    static constexpr std::size_t BlockBytes = 64 * 1024;
    static constexpr std::size_t MaxKeptBytes = 16 * 1024 * 1024;
    static constexpr std::size_t ChunkBytes = 2 * 1024 * 1024;
    static constexpr std::size_t MaxSpareBytes = 512 * 1024 * 1024;

    struct Release {
        void operator()(char* block) const;
    };
    using Block = std::unique_ptr<char[], Release>;

    // A block of BlockBytes, not zeroed, for a result that holds `held` blocks already.
    static Block take(std::size_t held = 0);
    // Bytes the calling thread's pool holds for reuse.
    static std::size_t keptBytes();
    // Gives the calling thread's kept blocks and the spare chunks back to the system.
    static void trim();
    // Bytes of chunks that large results (of every thread) hold.
    static std::size_t chunkBytes();
    // Bytes of chunks kept for the next large result.
    static std::size_t spareBytes();
};

} // namespace dbi
