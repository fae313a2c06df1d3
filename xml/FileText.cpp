#include "xml/FileText.h"

#include "xml/LargeBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// The chunks in which a file is read and its line ends joined.
constexpr std::size_t kJoinChunkSize = std::size_t{256} * 1024;
// Bytes a text may leave unused at the end of its block.
constexpr std::size_t kShrinkSlack = std::size_t{1} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct BlockFreer {
    void operator()(char* block) const { std::free(block); }
};
using Block = std::unique_ptr<char, BlockFreer>;

// The longest text a string may hold.
std::size_t TextLimit() {
    return static_cast<std::size_t>(CXmlString::GetCapacityLimit());
}

// The length of the text before its first byte 26.
std::size_t CutAtEndOfText(const char* bytes, std::size_t size) {
    const void* eof = std::memchr(bytes, 26, size);
    return eof ? static_cast<std::size_t>(static_cast<const char*>(eof) - bytes) : size;
}

// Each CR LF pair becomes one LF; a lone CR stays. The text is never longer
// than the bytes, so it is compacted towards the front where it lies.
// Returns its length.
std::size_t JoinLineEnds(char* bytes, std::size_t size) {
    const void* cr = std::memchr(bytes, '\r', size);
    if (!cr) {
        return size;
    }
    auto out = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes);
    std::size_t from = out;
    while (from < size) {
        const void* next = std::memchr(bytes + from, '\r', size - from);
        const std::size_t at =
            next ? static_cast<std::size_t>(static_cast<const char*>(next) - bytes) : size;
        const bool pair = at + 1 < size && bytes[at + 1] == '\n';
        // The run up to a CR of a pair is kept without the CR; a lone CR is
        // kept with its run.
        const std::size_t end = at < size && !pair ? at + 1 : at;
        std::memmove(bytes + out, bytes + from, end - from);
        out += end - from;
        from = pair ? at + 1 : end;
    }
    return out;
}

// Keeps the part of each 10,239-byte piece before its first NUL; bytes
// starts a piece. Returns the length kept.
std::size_t CutPiecesAtNul(char* bytes, std::size_t size) {
    const void* nul = std::memchr(bytes, '\0', size);
    if (!nul) {
        return size;
    }
    const auto first = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
    std::size_t piece = first - first % kFileTextPieceSize;
    std::size_t out = piece;
    for (; piece < size; piece += kFileTextPieceSize) {
        const std::size_t length =
            size - piece < kFileTextPieceSize ? size - piece : kFileTextPieceSize;
        const void* cut = std::memchr(bytes + piece, '\0', length);
        const std::size_t kept =
            cut ? static_cast<std::size_t>(static_cast<const char*>(cut) - (bytes + piece))
                : length;
        std::memmove(bytes + out, bytes + piece, kept);
        out += kept;
    }
    return out;
}

// A text growing in one malloc'ed block as its bytes arrive. The front of the
// block holds finished text; behind it, from a piece boundary on, bytes whose
// line ends are joined but whose pieces are not yet cut at their NULs.
class CTextBlock {
public:
    CTextBlock(Block block, std::size_t capacity)
        : m_block(std::move(block)), m_nCapacity(capacity) {}

    // Room for at least one more byte; false when the finished text is past
    // the length limit or memory runs out.
    bool MakeRoom();
    // Adds the size bytes just read into Room(): cut at a byte 26 (true when
    // there was one) and with each CR LF pair joined, also one that the last
    // call's bytes ended in the middle of.
    bool JoinArrived(std::size_t size);
    char* Room() const { return m_block.get() + m_nJoined; }
    std::size_t RoomSize() const { return m_nCapacity - m_nJoined; }
    // Hands the finished text over; false, the text empty, when it does not
    // fit.
    bool Finish(CXmlString& text);

private:
    void CutWholePieces();
    // Moves the block to one of capacity bytes; false, the block as it was,
    // when memory runs out.
    bool Resize(std::size_t capacity);

    Block m_block;
    std::size_t m_nCapacity;
    std::size_t m_nFinished = 0; // bytes of text whose pieces are cut
    std::size_t m_nJoined = 0;   // bytes held in all
};

bool CTextBlock::JoinArrived(std::size_t size) {
    const std::size_t fresh = CutAtEndOfText(Room(), size);
    const std::size_t from =
        m_nJoined > m_nFinished && m_block.get()[m_nJoined - 1] == '\r' ? m_nJoined - 1 : m_nJoined;
    m_nJoined = from + JoinLineEnds(m_block.get() + from, m_nJoined + fresh - from);
    return fresh < size;
}

// Cuts every whole piece held at its NUL, except for a last CR that may yet
// be joined with an LF that follows.
void CTextBlock::CutWholePieces() {
    char* block = m_block.get();
    const std::size_t settled = m_nJoined - (block[m_nJoined - 1] == '\r' ? 1 : 0);
    const std::size_t whole = (settled - m_nFinished) / kFileTextPieceSize * kFileTextPieceSize;
    if (whole == 0) {
        return;
    }
    const std::size_t kept = CutPiecesAtNul(block + m_nFinished, whole);
    std::memmove(block + m_nFinished + kept, block + m_nFinished + whole,
                 m_nJoined - m_nFinished - whole);
    m_nFinished += kept;
    m_nJoined -= whole - kept;
}

bool CTextBlock::MakeRoom() {
    if (m_nJoined < m_nCapacity) {
        return true;
    }
    // A stream full of NULs is cut as it comes, so that it takes no more
    // memory than its text.
    CutWholePieces();
    if (m_nFinished > TextLimit()) {
        return false;
    }
    if (m_nCapacity - m_nJoined >= m_nCapacity / 2) {
        return true;
    }
    if (m_nCapacity > static_cast<std::size_t>(PTRDIFF_MAX) / 2) {
        return false; // no block of memory is that large
    }
    return Resize(m_nCapacity * 2);
}

bool CTextBlock::Resize(std::size_t capacity) {
    char* moved = static_cast<char*>(std::realloc(m_block.get(), capacity));
    if (!moved) {
        return false;
    }
    (void)m_block.release();
    m_block.reset(moved);
    m_nCapacity = capacity;
    return true;
}

bool CTextBlock::Finish(CXmlString& text) {
    const std::size_t length =
        m_nFinished + CutPiecesAtNul(m_block.get() + m_nFinished, m_nJoined - m_nFinished);
    if (length > TextLimit()) {
        return false;
    }
    // The block always has room for the text's end mark: the bytes ended with
    // a short read or a byte 26, before the block was full. A large text
    // gives back what its line ends and cut pieces left over, where it can.
    if (m_nCapacity - length > kShrinkSlack) {
        (void)Resize(length + 1);
    }
    const auto blockSize = static_cast<int64_t>(m_nCapacity);
    return text.AdoptBuffer(m_block.release(), static_cast<int32_t>(length), blockSize);
}

// Reads a file chunk by chunk into a block of capacity bytes, grown as need
// be, each chunk's line ends joined while it is still in the cache. A
// regular file's block is one byte larger than the file, so that a read of
// that byte tells the end has been reached.
FileTextStatus ReadText(std::FILE* file, std::size_t capacity, CXmlString& text) {
    Block block(static_cast<char*>(AllocateLargeBlock(capacity)));
    if (!block) {
        return FileTextStatus::kTooLarge;
    }
    CTextBlock joined(std::move(block), capacity);
    for (;;) {
        if (!joined.MakeRoom()) {
            return FileTextStatus::kTooLarge;
        }
        const std::size_t want = std::min(kJoinChunkSize, joined.RoomSize());
        const std::size_t got = std::fread(joined.Room(), 1, want, file);
        if (std::ferror(file)) {
            return FileTextStatus::kCannotOpen;
        }
        if (joined.JoinArrived(got) || got < want) {
            break;
        }
    }
    return joined.Finish(text) ? FileTextStatus::kOk : FileTextStatus::kTooLarge;
}

} // namespace

FileTextStatus ReadFileText(const char* path, CXmlString& text) {
    text.Clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        return FileTextStatus::kCannotOpen;
    }
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode)) {
        return FileTextStatus::kCannotOpen;
    }
    // A regular file is read into a block one byte larger than the file (a
    // file that grows meanwhile grows its block); a pipe or a device into a
    // block of one chunk to begin with.
    std::size_t capacity = kJoinChunkSize;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        capacity = std::min(static_cast<std::size_t>(info.st_size), TextLimit()) + 1;
    }
    return ReadText(file.get(), capacity, text);
}

FileTextStatus BytesToFileText(const char* bytes, std::size_t size, CXmlString& text) {
    text.Clear();
    if (size > static_cast<std::size_t>(PTRDIFF_MAX) - 1) {
        return FileTextStatus::kTooLarge; // no block of memory is that large
    }
    Block block(static_cast<char*>(AllocateLargeBlock(size + 1)));
    if (!block) {
        return FileTextStatus::kTooLarge;
    }
    if (size > 0) {
        std::memcpy(block.get(), bytes, size);
    }
    CTextBlock joined(std::move(block), size + 1);
    joined.JoinArrived(size);
    return joined.Finish(text) ? FileTextStatus::kOk : FileTextStatus::kTooLarge;
}
