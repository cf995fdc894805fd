// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/codepage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QStringDecoder>
#include <QStringEncoder>

namespace
{

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// iconv descriptors, kept for reuse by any thread. A descriptor serves one
// thread at a time; opening one loads the conversion module, so they are
// opened once and never closed: the threads of the download pool come and go,
// and a job may still convert while the process ends.
class ConverterPool
{
public:
    static ConverterPool& Instance()
    {
        // Never destroyed, so no thread can meet a closed descriptor at exit.
        static ConverterPool* const pool = new ConverterPool;
        return *pool;
    }

    iconv_t Acquire(const char* to, const char* from)
    {
        {
            std::lock_guard lock(m_mutex);
            std::vector<iconv_t>& idle = m_idle[Key(to, from)];
            if (!idle.empty())
            {
                const iconv_t cd = idle.back();
                idle.pop_back();
                return cd;
            }
        }
        return iconv_open(to, from);
    }

    void Release(const char* to, const char* from, iconv_t cd)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::lock_guard lock(m_mutex);
        m_idle[Key(to, from)].push_back(cd);
    }

private:
    static std::string Key(const char* to, const char* from)
    {
        return std::string(to) + '<' + from;
    }

    std::mutex m_mutex;
    std::map<std::string, std::vector<iconv_t>> m_idle;
};

// One conversion's descriptor, returned to the pool when the conversion ends.
class Converter
{
public:
    Converter(const char* to, const char* from)
        : m_to(to), m_from(from), m_cd(ConverterPool::Instance().Acquire(to, from))
    {
    }
    ~Converter()
    {
        if (valid())
            ConverterPool::Instance().Release(m_to, m_from, m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != kNoConverter; }
    iconv_t get() const { return m_cd; }

private:
    const char* m_to;
    const char* m_from;
    iconv_t m_cd;
};

const char* IconvName(int codePage)
{
    switch (codePage)
    {
    case CP_ANSI:
    case CP_GBK:
        return "CP936";
    case CP_BIG5:
        return "CP950";
    case CP_EUCKR:
        return "EUC-KR";
    default:
        return nullptr;
    }
}

bool IsAscii(QStringView text)
{
    for (QChar c : text)
    {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QByteArray WideToGbk(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text = text.left(nul);
    if (IsAscii(text))
        return text.toLatin1();

    const Converter converter("CP936", "UTF-16LE");
    if (!converter.valid())
        return {};
    iconv_t cd = converter.get();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0)
    {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
        {
            // Every UTF-16 unit gives at most two GBK bytes, so this only
            // happens for four-byte GB18030 forms, which CP936 has not.
            break;
        }
        // A character GBK cannot hold (or a lone surrogate) becomes the
        // default character; a surrogate pair counts as one character.
        *outPtr++ = '?';
        --outLeft;
        const char16_t unit = *reinterpret_cast<const char16_t*>(in);
        const bool pair = QChar::isHighSurrogate(unit) && inLeft >= 4 &&
                          QChar::isLowSurrogate(*reinterpret_cast<const char16_t*>(in + 2));
        const size_t skip = pair ? 4 : 2;
        in += skip;
        inLeft -= skip;
    }
    out.truncate(outPtr - out.data());
    return out;
}

QString BytesToWide(const char* bytes, qsizetype count, int codePage)
{
    if (count <= 0 || bytes == nullptr)
        return {};
    QString text;
    if (codePage == CP_UTF8)
    {
        text = QString::fromUtf8(bytes, count);
    }
    else
    {
        const char* name = IconvName(codePage);
        if (name == nullptr)
            return {};
        const Converter converter("UTF-16LE", name);
        if (!converter.valid())
            return {};
        iconv_t cd = converter.get();
        // One byte never gives more than one UTF-16 unit in these code pages.
        text.resize(count);
        char* in = const_cast<char*>(bytes);
        size_t inLeft = static_cast<size_t>(count);
        char* outPtr = reinterpret_cast<char*>(text.data());
        size_t outLeft = static_cast<size_t>(count) * 2;
        while (inLeft > 0)
        {
            if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG || outLeft < 2)
                break;
            const char16_t replacement = QChar::ReplacementCharacter;
            std::memcpy(outPtr, &replacement, 2);
            outPtr += 2;
            outLeft -= 2;
            if (errno == EINVAL)
                break; // a sequence cut at the end of the bytes
            ++in;
            --inLeft;
        }
        text.truncate((outPtr - reinterpret_cast<char*>(text.data())) / 2);
    }
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool IsWellFormedUtf8(QByteArrayView bytes)
{
    // Stateless: a sequence cut at the end is an error, not held for more.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder notes an error while it converts; the text is not needed.
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QByteArray Utf16LeBytes(QStringView text, bool bWithByteOrderMark)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, bWithByteOrderMark
                                                          ? QStringConverter::Flag::WriteBom
                                                          : QStringConverter::Flag::Default);
    return encoder.encode(text);
}
