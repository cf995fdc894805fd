// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/striptags.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <unordered_map>
#include <vector>

#include <QSet>

// Every occurrence of "<" + tag + ">" begins at a "<" and ends at the first
// ">" after it, because a tag never holds a ">". So an occurrence is a "<"
// whose content (the text up to the next ">") equals the tag, and two
// occurrences of one tag never overlap. Both ways below rest on that.

namespace
{

struct TagSpan
{
    qsizetype open;  // position of "<"
    qsizetype close; // position of the first ">" after it
};

// When every "<" meets a ">" before the next "<", no tag holds a "<" and
// removing a span never joins its neighbours into a new one, so removing the
// tags one after another equals removing all their spans at once.
bool CollectFlatSpans(QStringView text, std::vector<TagSpan>& spans)
{
    qsizetype open = -1;
    const QChar* data = text.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
    {
        const char16_t c = data[i].unicode();
        if (c == u'<')
        {
            if (open >= 0)
                return false;
            open = i;
        }
        else if (c == u'>' && open >= 0)
        {
            spans.push_back({open, i});
            open = -1;
        }
    }
    return true;
}

QString StripFlatTags(const QString& text, const std::vector<TagSpan>& spans)
{
    const QStringView view(text);
    auto content = [&](const TagSpan& s) { return view.mid(s.open + 1, s.close - s.open - 1); };

    QSet<QStringView> tags;
    for (const TagSpan& s : spans)
    {
        if (s.close == s.open + 1)
            break;
        tags.insert(content(s));
    }
    if (tags.isEmpty())
        return text;

    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    for (const TagSpan& s : spans)
    {
        if (!tags.contains(content(s)))
            continue;
        result.append(view.mid(kept, s.open - kept));
        kept = s.close + 1;
    }
    result.append(view.mid(kept));
    return result;
}

// Polynomial hash modulo 2^61 - 1. A hash only proposes an occurrence; the
// text is compared before anything is removed.
constexpr std::uint64_t kModulus = (std::uint64_t(1) << 61) - 1;
constexpr std::uint64_t kBase = 1000003;

std::uint64_t MulMod(std::uint64_t a, std::uint64_t b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    const std::uint64_t sum =
        static_cast<std::uint64_t>(product & kModulus) + static_cast<std::uint64_t>(product >> 61);
    return sum >= kModulus ? sum - kModulus : sum;
}

std::uint64_t AddMod(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t sum = a + b;
    return sum >= kModulus ? sum - kModulus : sum;
}

struct Hash
{
    std::uint64_t value = 0;
    std::uint64_t power = 1; // kBase to the length of the hashed text
};

Hash Join(const Hash& left, const Hash& right)
{
    return {AddMod(MulMod(left.value, right.power), right.value), MulMod(left.power, right.power)};
}

// The text cut into tokens: a lone "<", a lone ">" or a run of other characters.
struct Token
{
    qsizetype begin;
    qsizetype end;
    char16_t kind; // u'<', u'>' or 0 for text
    Hash hash;
};

std::vector<Token> Tokenize(QStringView text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < text.size())
    {
        const char16_t c = text[i].unicode();
        Token token{i, i + 1, 0, {}};
        if (c == u'<' || c == u'>')
            token.kind = c;
        else
        {
            while (token.end < text.size() && text[token.end] != u'<' && text[token.end] != u'>')
                ++token.end;
        }
        for (qsizetype k = token.begin; k < token.end; ++k)
            token.hash = Join(token.hash, {text[k].unicode(), kBase});
        tokens.push_back(token);
        i = token.end;
    }
    return tokens;
}

// The hashes of the tokens still present, with removal of a range of tokens.
class TokenTree
{
public:
    explicit TokenTree(const std::vector<Token>& tokens)
        : m_tokens(tokens), m_size(static_cast<int>(tokens.size())), m_nodes(4 * tokens.size() + 4)
    {
        Build(1, 0, m_size - 1);
    }

    void Remove(int first, int last) { Remove(1, 0, m_size - 1, first, last); }

    Hash Query(int first, int last) const
    {
        return first > last ? Hash{} : Query(1, 0, m_size - 1, first, last);
    }

    // Calls visit with each token still present in [first, last], in order,
    // until visit returns false.
    bool Visit(int first, int last, const std::function<bool(int)>& visit) const
    {
        return first > last || Visit(1, 0, m_size - 1, first, last, visit);
    }

private:
    struct Node
    {
        Hash hash;
        bool removed = false;
    };

    void Build(int node, int lo, int hi)
    {
        if (lo == hi)
        {
            m_nodes[node].hash = m_tokens[lo].hash;
            return;
        }
        const int mid = (lo + hi) / 2;
        Build(2 * node, lo, mid);
        Build(2 * node + 1, mid + 1, hi);
        m_nodes[node].hash = Join(m_nodes[2 * node].hash, m_nodes[2 * node + 1].hash);
    }

    void Remove(int node, int lo, int hi, int first, int last)
    {
        if (last < lo || hi < first || m_nodes[node].removed)
            return;
        if (first <= lo && hi <= last)
        {
            m_nodes[node] = {{}, true};
            return;
        }
        const int mid = (lo + hi) / 2;
        Remove(2 * node, lo, mid, first, last);
        Remove(2 * node + 1, mid + 1, hi, first, last);
        m_nodes[node].hash = Join(m_nodes[2 * node].hash, m_nodes[2 * node + 1].hash);
    }

    Hash Query(int node, int lo, int hi, int first, int last) const
    {
        if (last < lo || hi < first || m_nodes[node].removed)
            return {};
        if (first <= lo && hi <= last)
            return m_nodes[node].hash;
        const int mid = (lo + hi) / 2;
        return Join(Query(2 * node, lo, mid, first, last),
                    Query(2 * node + 1, mid + 1, hi, first, last));
    }

    bool Visit(int node, int lo, int hi, int first, int last,
               const std::function<bool(int)>& visit) const
    {
        if (last < lo || hi < first || m_nodes[node].removed)
            return true;
        if (lo == hi)
            return visit(lo);
        const int mid = (lo + hi) / 2;
        return Visit(2 * node, lo, mid, first, last, visit) &&
               Visit(2 * node + 1, mid + 1, hi, first, last, visit);
    }

    const std::vector<Token>& m_tokens;
    int m_size;
    std::vector<Node> m_nodes;
};

// Follows the tag removal step by step where "<" nest: removing a span can
// join the "<" before it with the text after it, so the content of every "<"
// is kept current, and the "<"s are found by the hash of their content.
class NestedTagStripper
{
public:
    explicit NestedTagStripper(const QString& text)
        : m_text(text), m_tokens(Tokenize(text)), m_tree(m_tokens), m_contentHash(m_tokens.size())
    {
        for (int i = 0; i < static_cast<int>(m_tokens.size()); ++i)
        {
            if (m_tokens[i].kind == u'<')
                m_opens.insert(m_opens.end(), i);
            else if (m_tokens[i].kind == u'>')
                m_closes.insert(m_closes.end(), i);
        }
        for (int open : m_opens)
            Index(open);
    }

    QString Run()
    {
        // The tags come from the text as it was, one "<" after another.
        struct Tag
        {
            Hash hash;
            QStringView text;
        };
        std::vector<Tag> tags;
        for (int open : m_opens)
        {
            const auto close = m_closes.upper_bound(open);
            if (close == m_closes.end() || *close == open + 1)
                break;
            tags.push_back({m_tree.Query(open + 1, *close - 1), Content(open, *close)});
        }
        for (const Tag& tag : tags)
            RemoveOccurrences(tag.hash.value, tag.text);

        QString result;
        result.reserve(m_text.size());
        m_tree.Visit(0, static_cast<int>(m_tokens.size()) - 1,
                     [&](int i)
                     {
                         result.append(QStringView(m_text).mid(
                             m_tokens[i].begin, m_tokens[i].end - m_tokens[i].begin));
                         return true;
                     });
        return result;
    }

private:
    QStringView Content(int open, int close) const
    {
        const qsizetype begin = m_tokens[open].end;
        return QStringView(m_text).mid(begin, m_tokens[close].begin - begin);
    }

    void Index(int open)
    {
        const auto close = m_closes.upper_bound(open);
        if (close == m_closes.end())
            return;
        m_contentHash[open] = m_tree.Query(open + 1, *close - 1).value;
        m_byHash[m_contentHash[open]].insert(open);
    }

    void Unindex(int open)
    {
        const auto found = m_byHash.find(m_contentHash[open]);
        if (found != m_byHash.end())
            found->second.erase(open);
    }

    bool ContentEquals(int open, int close, QStringView tag) const
    {
        qsizetype matched = 0;
        const bool equal = m_tree.Visit(open + 1, close - 1,
                                        [&](int i)
                                        {
                                            const Token& token = m_tokens[i];
                                            const qsizetype length = token.end - token.begin;
                                            if (matched + length > tag.size() ||
                                                QStringView(m_text).mid(token.begin, length) !=
                                                    tag.mid(matched, length))
                                                return false;
                                            matched += length;
                                            return true;
                                        });
        return equal && matched == tag.size();
    }

    void RemoveOccurrences(std::uint64_t hash, QStringView tag)
    {
        const auto found = m_byHash.find(hash);
        if (found == m_byHash.end() || found->second.empty())
            return;
        // The occurrences are those of the text as it stands when the tag's
        // turn comes; a removal changes only "<"s before it, which are done.
        const std::vector<int> candidates(found->second.begin(), found->second.end());
        for (int open : candidates)
        {
            if (!m_opens.contains(open))
                continue;
            const auto close = m_closes.upper_bound(open);
            if (close == m_closes.end() || !ContentEquals(open, *close, tag))
                continue;
            RemoveSpan(open, *close);
        }
    }

    void RemoveSpan(int open, int close)
    {
        for (auto it = m_opens.lower_bound(open); it != m_opens.end() && *it < close;)
        {
            Unindex(*it);
            it = m_opens.erase(it);
        }
        m_closes.erase(close);
        m_tree.Remove(open, close);
        // The "<"s between the previous ">" and the span now reach the next ">".
        const auto previousClose = m_closes.lower_bound(open);
        const int groupStart =
            previousClose == m_closes.begin() ? 0 : *std::prev(previousClose) + 1;
        for (auto it = m_opens.lower_bound(groupStart); it != m_opens.end() && *it < open; ++it)
        {
            Unindex(*it);
            Index(*it);
        }
    }

    const QString& m_text;
    std::vector<Token> m_tokens;
    TokenTree m_tree;
    std::set<int> m_opens;
    std::set<int> m_closes;
    std::vector<std::uint64_t> m_contentHash;
    std::unordered_map<std::uint64_t, std::set<int>> m_byHash;
};

} // namespace

QString StripTags(const QString& text)
{
    std::vector<TagSpan> spans;
    if (CollectFlatSpans(text, spans))
        return StripFlatTags(text, spans);
    return NestedTagStripper(text).Run();
}
