#include "Platform/BinaryPlistGuard.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qsizetype kHeader = 8;   // "bplist00"
constexpr qsizetype kTrailer = 32; // sizes, object count, top object, table offset

enum : quint8 { kAsciiString = 0x5, kUtf16String = 0x6, kArray = 0xA, kSet = 0xC, kDict = 0xD };

// The object table of one binary property list; positions are byte offsets.
class Objects
{
public:
    explicit Objects(QByteArray &bytes) : m_b(bytes) {}

    bool readTrailer()
    {
        const qsizetype size = m_b.size();
        if (size < kHeader + kTrailer || !m_b.startsWith("bplist"))
            return false;
        const qsizetype trailer = size - kTrailer;
        m_offsetSize = quint8(m_b[trailer + 6]);
        m_refSize = quint8(m_b[trailer + 7]);
        const auto count = number(trailer + 8, 8, size);
        const auto top = number(trailer + 16, 8, size);
        const auto table = number(trailer + 24, 8, size);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || !count || !top || !table)
            return false;
        if (*count == 0 || *top >= *count || *table < quint64(kHeader) || *table > quint64(trailer)
            || *count > quint64(trailer - qsizetype(*table)) / m_offsetSize)
            return false;
        m_count = *count;
        m_top = *top;
        m_table = qsizetype(*table);
        return true;
    }

    quint64 count() const { return m_count; }
    quint64 top() const { return m_top; }

    // A container's references: where they start and how many (keys and values of a
    // dictionary both count). Nothing for an object that is no container.
    struct Refs
    {
        qsizetype at = 0;
        quint64 count = 0;
    };

    // Checks object `i` and clears the U+0000 of a UTF-16 string. False when its
    // offset, its length or one of its references cannot be right.
    bool check(quint64 i, std::optional<Refs> &refs)
    {
        refs.reset();
        const auto at = offsetOf(i);
        if (!at)
            return false;
        const quint8 type = quint8(m_b[*at]) >> 4;
        if (type != kAsciiString && type != kUtf16String && type != kArray && type != kSet && type != kDict)
            return true;
        const auto length = lengthAt(*at);
        if (!length)
            return false;
        const auto [n, data] = *length;
        const qsizetype room = m_table - data;
        if (type == kAsciiString)
            return n <= quint64(room);
        if (type == kUtf16String) {
            if (n > quint64(room) / 2)
                return false;
            char *p = m_b.data() + data;
            for (quint64 k = 0; k < n; ++k, p += 2)
                if (p[0] == 0 && p[1] == 0) {
                    p[0] = char(0xFF);
                    p[1] = char(0xFD);
                }
            return true;
        }
        const quint64 perEntry = type == kDict ? 2 * quint64(m_refSize) : quint64(m_refSize);
        if (n > quint64(room) / perEntry)
            return false;
        refs = Refs{data, type == kDict ? 2 * n : n};
        for (quint64 k = 0; k < refs->count; ++k)
            if (ref(*refs, k) >= m_count)
                return false;
        return true;
    }

    quint64 ref(const Refs &refs, quint64 k) const
    {
        return number(refs.at + qsizetype(k) * m_refSize, m_refSize, m_table).value_or(m_count);
    }

private:
    // A big-endian unsigned number of `size` bytes at `at`, all before `end`.
    std::optional<quint64> number(qsizetype at, int size, qsizetype end) const
    {
        if (at < 0 || at + size > end)
            return std::nullopt;
        quint64 v = 0;
        for (int k = 0; k < size; ++k)
            v = (v << 8) | quint8(m_b[at + k]);
        return v;
    }

    std::optional<qsizetype> offsetOf(quint64 i) const
    {
        const auto at = number(m_table + qsizetype(i) * m_offsetSize, m_offsetSize, m_b.size() - kTrailer);
        if (!at || *at < quint64(kHeader) || *at >= quint64(m_table))
            return std::nullopt;
        return qsizetype(*at);
    }

    // The element count of the object at `at` and where its contents start. A low
    // nibble of 0xF means an integer object with the count follows the marker.
    std::optional<std::pair<quint64, qsizetype>> lengthAt(qsizetype at) const
    {
        const quint64 nibble = quint8(m_b[at]) & 0x0F;
        if (nibble != 0x0F)
            return std::pair{nibble, at + 1};
        if (at + 1 >= m_table)
            return std::nullopt;
        const quint8 marker = quint8(m_b[at + 1]);
        if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3)
            return std::nullopt;
        const int size = 1 << (marker & 0x0F);
        const auto n = number(at + 2, size, m_table);
        if (!n)
            return std::nullopt;
        return std::pair{*n, at + 2 + size};
    }

    QByteArray &m_b;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    qsizetype m_table = 0;
};

// Walks the tree libplist would build from the top object, where an object that
// several containers refer to is built once for each: false on a cycle, when
// containers nest deeper than the limit, or when the tree would hold more values
// than the limit.
bool boundedTree(const Objects &objects, const std::vector<std::optional<Objects::Refs>> &refs)
{
    enum : quint8 { New, Open, Done };
    std::vector<quint8> state(objects.count(), New);
    std::vector<quint16> height(objects.count(), 0); // containers below and including it
    std::vector<quint64> values(objects.count(), 1); // values in its tree, itself included
    struct Frame
    {
        quint64 node;
        quint64 next = 0;
    };
    const auto add = [](quint64 a, quint64 b) { return std::min(a + b, BinaryPlistGuard::kMaxValues + 1); };
    std::vector<Frame> path{{objects.top()}};
    state[objects.top()] = Open;
    while (!path.empty()) {
        Frame &frame = path.back();
        const quint64 node = frame.node;
        const std::optional<Objects::Refs> &own = refs[node];
        if (!own || frame.next >= own->count) {
            state[node] = Done;
            if (own)
                ++height[node];
            path.pop_back();
            if (!path.empty()) {
                const quint64 parent = path.back().node;
                height[parent] = std::max(height[parent], height[node]);
                values[parent] = add(values[parent], values[node]);
            }
            continue;
        }
        const quint64 child = objects.ref(*own, frame.next++);
        if (state[child] == Open)
            return false;
        if (state[child] == Done) {
            if (path.size() + height[child] > size_t(BinaryPlistGuard::kMaxDepth))
                return false;
            height[node] = std::max(height[node], height[child]);
            values[node] = add(values[node], values[child]);
        } else if (!refs[child]) {
            values[node] = add(values[node], 1);
        } else {
            if (path.size() >= size_t(BinaryPlistGuard::kMaxDepth))
                return false;
            state[child] = Open;
            path.push_back({child});
        }
        if (values[node] > BinaryPlistGuard::kMaxValues)
            return false;
    }
    return values[objects.top()] <= BinaryPlistGuard::kMaxValues;
}

} // namespace

namespace BinaryPlistGuard {

std::optional<QByteArray> sanitized(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    Objects objects(copy);
    if (!objects.readTrailer())
        return std::nullopt;
    std::vector<std::optional<Objects::Refs>> refs(objects.count());
    for (quint64 i = 0; i < objects.count(); ++i)
        if (!objects.check(i, refs[i]))
            return std::nullopt;
    if (!boundedTree(objects, refs))
        return std::nullopt;
    return copy;
}

} // namespace BinaryPlistGuard
