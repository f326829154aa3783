// The list order of many lines at once. Comparing lines weight by weight
// through `lines::before` costs a table look-up per byte and a pointer chase
// per comparison; a million lines spend most of their sort there. Instead
// each line's first bytes are turned once into ranks (a byte string whose
// plain order is the list order) packed into two integers kept beside the
// line, so that most comparisons end on those; the rest compare the lines'
// bytes eight at a time and look at ranks only where the bytes differ.
#include "CardLines.h"

#include "storage/Job.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <numeric>

namespace {

using Ranks = std::array<unsigned char, 256>;

// Rank of each byte among the distinct sort weights: bytes of equal weight
// (a letter and its capital) share a rank. Taken from `lines::before` itself,
// so the two orders cannot drift apart.
const Ranks& ranks()
{
    static const Ranks table = [] {
        std::array<int, 256> bytes{};
        std::iota(bytes.begin(), bytes.end(), 0);
        const auto one = [](int b) { return QByteArray(1, static_cast<char>(b)); };
        std::stable_sort(bytes.begin(), bytes.end(),
                         [&](int a, int b) { return lines::before(one(a), one(b)); });
        Ranks t{};
        int rank = 0;
        for (int i = 0; i < 256; ++i) {
            if (i > 0 && lines::before(one(bytes[i - 1]), one(bytes[i]))) ++rank;
            t[bytes[i]] = static_cast<unsigned char>(rank);
        }
        return t;
    }();
    return table;
}

constexpr qsizetype kPrefix = 16; // bytes of a line held as ranks beside it
constexpr std::size_t kHalves = 100000; // lines from which two threads sort

struct Item {
    quint64 head[2]; // ranks of the first kPrefix bytes, big-endian, zero after the end
    quint32 index;   // position in the unsorted list, the tie-break that keeps file order
};

Item itemOf(const QByteArray& line, quint32 index, const Ranks& r)
{
    Item item{{0, 0}, index};
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.constData());
    unsigned char key[kPrefix] = {};
    const qsizetype n = std::min<qsizetype>(line.size(), kPrefix);
    for (qsizetype i = 0; i < n; ++i)
        key[i] = r[bytes[i]];
    item.head[0] = qFromBigEndian<quint64>(key);
    item.head[1] = qFromBigEndian<quint64>(key + 8);
    return item;
}

// Order of two lines whose first kPrefix ranks are equal (a zero rank after
// a line's end cannot mislead: equal heads send every pair here, and a line
// that ends first is decided on sizes below).
// The lines are reached through the entries: an item stays small.
bool tailBefore(const Item& a, const Item& b, const std::vector<ListEntry>& entries, const Ranks& r)
{
    const QByteArray& la = entries[a.index].line;
    const QByteArray& lb = entries[b.index].line;
    const qsizetype n = std::min(la.size(), lb.size());
    const auto* aBytes = reinterpret_cast<const unsigned char*>(la.constData());
    const auto* bBytes = reinterpret_cast<const unsigned char*>(lb.constData());
    qsizetype i = kPrefix;
    while (i < n) {
        quint64 wa, wb;
        if (i + 8 <= n) {
            std::memcpy(&wa, aBytes + i, 8);
            std::memcpy(&wb, bBytes + i, 8);
            if (wa == wb) { // equal bytes weigh the same
                i += 8;
                continue;
            }
        }
        const qsizetype end = std::min(n, i + 8);
        for (; i < end; ++i) {
            const unsigned char ca = aBytes[i];
            const unsigned char cb = bBytes[i];
            if (ca != cb && r[ca] != r[cb]) return r[ca] < r[cb];
        }
    }
    if (la.size() != lb.size()) return la.size() < lb.size();
    return a.index < b.index;
}

} // namespace

void sortEntries(std::vector<ListEntry>& entries, Job* job)
{
    // Below this many lines the sort is over in a few milliseconds.
    constexpr std::size_t kAside = 50000;
    if (job && entries.size() >= kAside) {
        job->runAside([&entries] { sortEntries(entries, nullptr); });
        return;
    }
    const Ranks& r = ranks();
    const auto less = [&r, &entries](const Item& a, const Item& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        return tailBefore(a, b, entries, r);
    };
    std::vector<Item> items(entries.size());
    const auto prepare = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            items[i] = itemOf(entries[i].line, static_cast<quint32>(i), r);
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(from), items.begin() + static_cast<std::ptrdiff_t>(to),
                  less);
    };
    // A long list is sorted in two halves side by side, which are then
    // merged straight into the order the entries take: the index breaks ties,
    // so the result is the one a single sort gives.
    std::vector<quint32> order(items.size());
    const std::size_t half = items.size() >= kHalves ? items.size() / 2 : 0;
    if (half > 0) {
        std::future<void> first = std::async(std::launch::async, prepare, std::size_t(0), half);
        prepare(half, items.size());
        first.get();
        const auto mid = items.begin() + static_cast<std::ptrdiff_t>(half);
        auto a = items.begin();
        auto b = mid;
        std::size_t k = 0;
        while (a != mid && b != items.end())
            order[k++] = less(*b, *a) ? (b++)->index : (a++)->index;
        for (; a != mid; ++a)
            order[k++] = a->index;
        for (; b != items.end(); ++b)
            order[k++] = b->index;
    } else {
        prepare(0, items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            order[i] = items[i].index;
    }
    // The entries move into their places along the cycles of the
    // permutation: no second list of entries, so that a million lines cost
    // no more than the sort took.
    std::vector<Item>().swap(items);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == i) continue;
        ListEntry held = std::move(entries[i]);
        std::size_t to = i;
        for (;;) {
            const std::size_t from = order[to];
            order[to] = static_cast<quint32>(to);
            if (from == i) {
                entries[to] = std::move(held);
                break;
            }
            entries[to] = std::move(entries[from]);
            to = from;
        }
    }
}
